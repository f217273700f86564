/*
 * Moves a pointer through the newest block and opens another when a request and its padding no
 * longer fit.
 */
#include "engine/core/behaviour_arena.h"

#include <cstdint>

namespace engine {

void* BehaviourArena::Allocate(size_t size, size_t alignment) {
  auto padding = [&](std::byte* p) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    return (alignment - address % alignment) % alignment;
  };
  if (next_ == nullptr || padding(next_) + size > left_) {
    // The extra alignment bytes cover the worst padding: 70000 bytes aligned to 16 get a block of
    // 70016.
    const size_t block = size + alignment > kBlockSize ? size + alignment : kBlockSize;
    blocks_.push_back(std::make_unique<std::byte[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
  }
  const size_t pad = padding(next_);
  std::byte* result = next_ + pad;
  next_ = result + size;
  left_ -= pad + size;
  return result;
}

}  // namespace engine
