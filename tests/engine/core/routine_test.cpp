// Timed routines and timers: scaled waits, and ending with their object and their scene.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::Routine;
using engine::Scene;
using engine::Wait;

class Waiter : public Behaviour {
 public:
  // The value of frame when the routine resumed; -1 until then.
  int frames_until_done = -1;
  bool done = false;
  double seconds = 1.0;
  int frame = 0;
  bool* destroyed_flag = nullptr;

  Routine WaitThenMark() {
    // The wait is read when the routine runs, in the first frame, so the scene's builder can still
    // set seconds after adding the behaviour.
    co_await Wait(seconds);
    done = true;
    frames_until_done = frame;
  }

 protected:
  void OnStarted() override { StartRoutine(WaitThenMark()); }
  void OnFrame() override { ++frame; }
};

// Loads a scene with one Waiter. The builder captures this, so a Fixture must stay where it was
// made, and both raw pointers dangle once the object or its scene is gone.
struct Fixture {
  Engine e;
  Waiter* waiter = nullptr;
  engine::SceneObject* object = nullptr;
  explicit Fixture(double seconds) {
    e.registry().Register("T", [this, seconds](Scene& s) {
      object = &s.Create("w");
      waiter = &object->Add<Waiter>();
      waiter->seconds = seconds;
    });
    e.registry().Register("Other", [](Scene& s) { s.Create("x"); });
    e.LoadNow("T");
  }
  // Gives the frame in which the wait ended, or -1 if it had not ended within limit frames.
  int RunUntilDone(int limit) {
    for (int i = 0; i < limit && !waiter->done; ++i) e.RunFrame(1.0 / 60.0);
    return waiter->frames_until_done;
  }
};

TEST(Routine, WaitsInScaledTimeAHalfScaleDoublesTheFrames) {
  Fixture normal(1.0);
  // Started in frame 1, so due one second later: frame 61.
  EXPECT_EQ(normal.RunUntilDone(500), 61);

  Fixture slow(1.0);
  slow.e.clock().set_time_scale(0.5f);
  // At half scale each frame adds 1/120 s, so one second takes 120 frames after the first: 1 + 120
  // = 121.
  EXPECT_EQ(slow.RunUntilDone(500), 121);
}

TEST(Routine, ZeroTimeScaleHoldsRoutines) {
  Fixture f(0.1);
  f.e.clock().set_time_scale(0.0f);
  for (int i = 0; i < 100; ++i) f.e.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(f.waiter->done);
  f.e.clock().set_time_scale(1.0f);
  f.RunUntilDone(100);
  EXPECT_TRUE(f.waiter->done);
}

TEST(Routine, EndsWithItsObject) {
  Fixture f(1.0);
  f.e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(f.e.scene()->scheduler().pending(), 1u);
  // Taken while the waiter is alive; after the destruction f.waiter must not be touched, and only
  // this can tell that it went.
  engine::Ref<Waiter> ref(f.waiter);
  f.e.scene()->Destroy(*f.object);
  f.e.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(ref);  // the reference reads empty, not dangling
  // Runs well past the one-second wait, to the time when the routine would have resumed.
  for (int i = 0; i < 100; ++i) f.e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(f.e.scene()->scheduler().pending(), 0u);
}

TEST(Routine, EndsWithItsScene) {
  Fixture f(1.0);
  f.e.RunFrame(1.0 / 60.0);
  engine::Ref<Waiter> ref(f.waiter);
  f.e.RequestLoad("Other");
  f.e.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(ref);
  // scene() is now "Other", so this shows that the old routine was not carried over to the new
  // scheduler.
  EXPECT_EQ(f.e.scene()->scheduler().pending(), 0u);
}

TEST(Routine, KeepsRunningWhileItsObjectIsInactive) {
  Fixture f(0.5);
  f.e.RunFrame(1.0 / 60.0);
  f.object->SetActive(false);
  // Half a second is 30 frames; 40 leaves a margin.
  for (int i = 0; i < 40; ++i) f.e.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(f.waiter->done);
}

class TimerUser : public Behaviour {
 public:
  int once = 0;
  int repeats = 0;

 protected:
  void OnStarted() override {
    CallAfter(0.5, [this] { ++once; });
    CallEvery(0.5, 0.5, [this] { ++repeats; });
  }
};

TEST(Timer, OneShotAndRepeatingInScaledTime) {
  Engine e;
  TimerUser* t = nullptr;
  e.registry().Register("T", [&](Scene& s) { t = &s.Create("t").Add<TimerUser>(); });
  e.LoadNow("T");
  for (int i = 0; i < 150; ++i) e.RunFrame(1.0 / 60.0);  // 2.5 s
  EXPECT_EQ(t->once, 1);
  // A fifth repeat would fall in frame 151, one past the 150 run here.
  EXPECT_EQ(t->repeats, 4);  // frames 31, 61, 91 and 121: started in frame 1
}

}  // namespace
