// A multicast event of the ad SDK: any number of handlers, each tied to an owner.
//
// The SDK's events are global to the app, so handlers registered by a screen outlive it when
// the next scene loads. Every registration therefore names an owner (a behaviour's
// life_token()); once the owner is gone its handler never runs again and its entry is pruned.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&)>;

  // Registers `handler` for as long as `owner` lives. A null owner or an empty handler registers
  // nothing. Handlers run in the order they were added.
  void Add(const std::shared_ptr<LifeToken>& owner, Handler handler) {
    if (!owner || !owner->alive || !handler) return;
    if (firing_ == 0) Prune();
    entries_.push_back({owner, std::make_shared<const Handler>(std::move(handler))});
  }

  // Calls every handler whose owner is still alive. Only an SDK calls this. Handlers added
  // while it runs are called from the next Fire on.
  void Fire(const Args& args) {
    ++firing_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!Alive(entries_[i])) continue;
      // A copy, so that a handler that registers another (and grows the list) stays valid.
      std::shared_ptr<const Handler> handler = entries_[i].handler;
      (*handler)(args);
    }
    --firing_;
    if (firing_ == 0) Prune();
  }

  // Handlers whose owners are alive.
  size_t size() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += Alive(e) ? 1 : 0;
    return n;
  }
  // Entries held, live or not yet pruned (for tests of the pruning).
  size_t entries() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<LifeToken> owner;
    std::shared_ptr<const Handler> handler;
  };

  static bool Alive(const Entry& e) {
    std::shared_ptr<LifeToken> owner = e.owner.lock();
    return owner && owner->alive;
  }
  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !Alive(e); });
  }

  std::vector<Entry> entries_;
  int firing_ = 0;
};

}  // namespace engine
