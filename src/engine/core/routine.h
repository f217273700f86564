// Timed routines: C++20 coroutines that wait in scaled game seconds.
//
//   engine::Routine SuccessIE() {
//     co_await engine::Wait(1.0);
//     ...
//   }
//   StartRoutine(SuccessIE());
//
// A routine runs at once up to its first wait. The scene's scheduler resumes it in the frame
// phase "timed routines and timers", the first frame at which the wait has elapsed.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;

class Routine {
 public:
  struct promise_type {
    double wake_at = 0.0;  // scaled scene time at which the routine may continue
    Scheduler* scheduler = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Suspends the routine for `seconds` of scaled game time (0 = until the next frame's pass).
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
