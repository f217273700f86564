// The scene's timed routines and timers, resumed in the frame phase after the frame steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Scaled seconds since the scene loaded; advanced by the scene each frame.
  double now() const { return now_; }
  // Called once per frame, also when the time scale is 0.
  void Advance(double scaled_seconds) {
    now_ += scaled_seconds;
    ++frame_;
  }

  // Runs the routine up to its first wait; it then belongs to `owner` (the object's token).
  void Start(Routine routine, std::shared_ptr<LifeToken> owner);
  void CallAfter(double delay, std::function<void()> action, std::shared_ptr<LifeToken> owner);
  void CallEvery(double delay, double period, std::function<void()> action,
                 std::shared_ptr<LifeToken> owner);

  // Resumes the routines and fires the timers that are due. Tasks added during the pass wait
  // for the next one.
  void RunDue();
  // Ends every routine and timer without running it (the scene unloads).
  void Clear();

  size_t pending() const { return tasks_.size(); }

 private:
  struct Task {
    std::shared_ptr<LifeToken> owner;
    Routine::Handle routine;       // a routine, or
    std::function<void()> action;  // a timer
    double due = 0.0;
    double period = 0.0;     // > 0: a repeating timer
    uint64_t min_frame = 0;  // never resumed in the frame it was suspended in
    bool done = false;
  };
  void Resume(Task& task);

  double now_ = 0.0;
  uint64_t frame_ = 0;
  std::vector<std::unique_ptr<Task>> tasks_;
};

}  // namespace engine
