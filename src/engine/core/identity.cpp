/*
 * Keeps one process-wide Identity in a function-local static; references handed out earlier see a
 * later SetIdentity.
 */
#include "engine/core/identity.h"

#include <utility>

namespace engine {

namespace {

Identity& Current() {
  static Identity identity;
  return identity;
}

}  // namespace

const Identity& CurrentIdentity() {
  return Current();
}

void SetIdentity(Identity identity) {
  Current() = std::move(identity);
}

}  // namespace engine
