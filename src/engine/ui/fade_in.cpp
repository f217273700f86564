/*
 * Works out the fade from the stored start time on each call.
 */
#include "engine/ui/fade_in.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void FadeIn::OnEnabled() {
  shown_at_ = engine().clock().unscaled_time();
}

float FadeIn::alpha() const {
  if (shown_at_ < 0.0 || seconds <= 0.0f) return 1.0f;
  const float t = std::clamp(
      static_cast<float>((engine().clock().unscaled_time() - shown_at_) / seconds), 0.0f, 1.0f);
  // Fast start, slow end: t 0.5 gives 0.75, so 0.35 becomes 0.8375.
  const float eased = t * (2.0f - t);
  return from + (1.0f - from) * eased;
}

}  // namespace engine
