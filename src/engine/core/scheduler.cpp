#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Waits are measured in accumulated float frame times; a wait of exactly 1 s must not slip a
// frame because sixty additions of 1/60 come to 0.99999999.
constexpr double kDueSlack = 1e-7;
}  // namespace

void Wait::await_suspend(Routine::Handle handle) const noexcept {
  auto& p = handle.promise();
  p.wake_at = p.scheduler->now() + (seconds > 0.0 ? seconds : 0.0);
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
  auto& p = handle.promise();
  p.wake_at = p.scheduler->now();
}

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Start(Routine routine, std::shared_ptr<LifeToken> owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  handle.promise().scheduler = this;
  handle.resume();
  if (handle.done()) {
    handle.destroy();
    return;
  }
  auto task = std::make_unique<Task>();
  task->owner = std::move(owner);
  task->routine = handle;
  task->due = handle.promise().wake_at;
  task->min_frame = frame_ + 1;
  tasks_.push_back(std::move(task));
}

void Scheduler::CallAfter(double delay, std::function<void()> action,
                          std::shared_ptr<LifeToken> owner) {
  auto task = std::make_unique<Task>();
  task->owner = std::move(owner);
  task->action = std::move(action);
  task->due = now_ + delay;
  task->min_frame = frame_ + 1;
  tasks_.push_back(std::move(task));
}

void Scheduler::CallEvery(double delay, double period, std::function<void()> action,
                          std::shared_ptr<LifeToken> owner) {
  CallAfter(delay, std::move(action), std::move(owner));
  tasks_.back()->period = std::max(period, 1e-6);
}

void Scheduler::Resume(Task& task) {
  if (task.routine) {
    task.routine.resume();
    if (task.routine.done()) {
      task.done = true;
      return;
    }
    task.due = task.routine.promise().wake_at;
    task.min_frame = frame_ + 1;
    return;
  }
  if (task.period > 0.0) {
    task.due += task.period;
    task.min_frame = frame_ + 1;
  } else {
    task.done = true;
  }
  auto action = task.action;  // the action may add tasks, which can move the vector
  action();
}

void Scheduler::RunDue() {
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    Task& task = *tasks_[i];
    if (task.done) continue;
    if (!task.owner->alive) {
      task.done = true;
      continue;
    }
    if (frame_ < task.min_frame || task.due > now_ + kDueSlack) continue;
    Resume(task);
  }
  for (auto& task : tasks_) {
    if (task->done && task->routine) {
      task->routine.destroy();
      task->routine = {};
    }
  }
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->done; });
}

void Scheduler::Clear() {
  // Destroying a routine frame can run destructors that start nothing new; still, take the
  // list first so the loop never sees a half-cleared vector.
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& task : tasks) {
    if (task->routine) task->routine.destroy();
  }
}

}  // namespace engine
