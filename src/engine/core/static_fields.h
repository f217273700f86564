// The static int fields of game classes that outlive scenes ("GameManager.skip", ...), listed
// by name so that the dump can show them.
#pragma once

#include <map>
#include <string>

namespace engine {

class StaticFields {
 public:
  // `field` must outlive the registry (it is a static of a game class).
  void Register(const std::string& name, int* field) { fields_[name] = field; }
  // Name to current value, sorted by name.
  std::map<std::string, int> Values() const;

 private:
  std::map<std::string, int*> fields_;
};

}  // namespace engine
