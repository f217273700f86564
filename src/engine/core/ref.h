// Weak references to scene objects and behaviours.
//
// The game destroys creature objects and minimap markers while other behaviours and routines
// still point at them. Every referencable thing owns a LifeToken; a Ref<T> shares the token and
// reads as empty once its target is gone, never as a dangling pointer.
#pragma once

#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at. Copying a Trackable gives the copy its own token.
class Trackable {
 public:
  Trackable() : token_(std::make_shared<LifeToken>()) {}
  Trackable(const Trackable&) : Trackable() {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& life_token() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like assigning null
  Ref(T* target) {        // NOLINT: implicit, a Ref is a safer pointer
    if (target != nullptr) {
      token_ = target->life_token();
      target_ = target;
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  // The target, or nullptr once it has been destroyed.
  T* get() const { return (token_ && token_->alive) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { *this = Ref(); }

 private:
  std::shared_ptr<LifeToken> token_;
  T* target_ = nullptr;
};

}  // namespace engine
