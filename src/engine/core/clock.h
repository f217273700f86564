// Game time. Frame durations are unscaled; the global time scale applies to what behaviours,
// routines and physics see.
#pragma once

#include <algorithm>

#include <cstdint>

namespace engine {

class Clock {
 public:
  // Fixed physics step in scaled seconds (0.02 unless a test changes the rate).
  double physics_step() const { return physics_step_; }
  void set_physics_step(double seconds) { physics_step_ = seconds; }

  // The global time scale: 0 pauses physics, routines and timers.
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }

  // What a step should integrate over: the scaled frame duration, or the physics step while
  // physics steps run.
  float delta() const { return in_physics_ ? static_cast<float>(physics_step_) : scaled_frame_; }
  // The frame's duration before the time scale.
  float unscaled_delta() const { return unscaled_frame_; }

  // Unscaled seconds since the run began; trace events are stamped with it.
  double unscaled_time() const { return unscaled_time_; }
  // Scaled seconds since the run began.
  double scaled_time() const { return scaled_time_; }
  // Frames run so far; the frame being run has this number.
  uint64_t frame() const { return frame_; }

  // Called by the engine's frame loop only.
  void BeginFrame(double unscaled_seconds) {
    ++frame_;
    unscaled_frame_ = static_cast<float>(unscaled_seconds);
    scaled_frame_ = static_cast<float>(unscaled_seconds * time_scale_);
    unscaled_time_ += unscaled_seconds;
    scaled_time_ += unscaled_seconds * time_scale_;
    physics_accumulator_ += unscaled_seconds * time_scale_;
  }
  // True while another fixed step is due; consumes it.
  bool TakePhysicsStep() {
    // A little slack so that fifty frames of 0.02 s give exactly fifty steps.
    if (physics_accumulator_ + 1e-9 < physics_step_) return false;
    physics_accumulator_ -= physics_step_;
    return true;
  }
  // How far the time not yet simulated reaches into the next fixed step, 0 to 1: what is drawn
  // between two steps stands this share of the way from the last step's state to the next.
  float physics_fraction() const {
    return static_cast<float>(std::clamp(physics_accumulator_ / physics_step_, 0.0, 1.0));
  }
  void set_in_physics(bool in_physics) { in_physics_ = in_physics; }
  bool in_physics() const { return in_physics_; }

 private:
  double physics_step_ = 0.02;
  float time_scale_ = 1.0f;
  float unscaled_frame_ = 0.0f;
  float scaled_frame_ = 0.0f;
  double unscaled_time_ = 0.0;
  double scaled_time_ = 0.0;
  double physics_accumulator_ = 0.0;
  uint64_t frame_ = 0;
  bool in_physics_ = false;
};

}  // namespace engine
