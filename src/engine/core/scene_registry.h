// Scenes by name. A builder fills a fresh Scene with its objects and behaviours; it runs on
// every load, so nothing survives a load but the preference store and static fields.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;
  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  const Builder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace engine
