// Wall time of each frame phase of the last frame, in microseconds, for benchmarks and the
// debug overlay. Filled only while profiling is on.
#pragma once

namespace engine {

struct FrameProfile {
  double input_us = 0;
  double physics_us = 0;
  double frame_us = 0;
  double routines_us = 0;
  double late_us = 0;
  double animation_us = 0;
  double render_us = 0;
  double finish_us = 0;
  int physics_steps = 0;
};

}  // namespace engine
