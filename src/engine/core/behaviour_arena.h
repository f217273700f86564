// Memory for a scene's behaviours, handed out in order from large blocks.
//
// Behaviours of one scene sit next to each other in memory, so the step loops walk memory in
// order instead of jumping between objects, strings and tokens. Memory is given back only
// when the scene goes (behaviours are destroyed in place; scenes are rebuilt on every load).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class BehaviourArena {
 public:
  void* Allocate(size_t size, size_t alignment);

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
};

}  // namespace engine
