// The order of one frame, and when creation and start steps run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::Scene;

std::vector<std::string>* g_log = nullptr;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}

 protected:
  void OnCreated() override { Note("created"); }
  void OnStarted() override {
    Note("started");
    CallAfter(0.0, [this] { Note("timer"); });
  }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }

 private:
  void Note(const std::string& what) { g_log->push_back(id_ + ":" + what); }
  std::string id_;
};

// Stands in for the physics world: notes its step after the behaviours' physics steps.
class WorldProbe : public engine::SceneSystem {
 public:
  explicit WorldProbe(Scene&) {}
  void StepPhysics(double) override { g_log->push_back("world-step"); }
  void Animate(float) override { g_log->push_back("animate"); }
};

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(FrameOrder, OneFrameRunsThePhasesInOrder) {
  Engine e;
  e.registry().Register("T", [](Scene& s) {
    s.System<WorldProbe>();
    s.Create("a").Add<Recorder>("a");
  });
  e.LoadNow("T");
  EXPECT_EQ(log, (std::vector<std::string>{"a:created"}));
  log.clear();
  // 0.02 s: exactly one physics step.
  e.RunFrame(0.02);
  const std::vector<std::string> expected = {"a:started", "a:physics", "world-step",
                                             "a:frame",   "a:late",    "animate"};
  EXPECT_EQ(log, expected);
  log.clear();
  e.RunFrame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "world-step", "a:frame", "a:timer",
                                           "a:late", "animate"}));
}

TEST_F(FrameOrder, PhysicsStepsFollowTheScaledAccumulatedTime) {
  Engine e;
  int steps = 0;
  e.registry().Register("T", [](Scene& s) { s.Create("a"); });
  e.LoadNow("T");
  for (int i = 0; i < 60; ++i) {
    e.RunFrame(1.0 / 60.0);
    steps += e.profile().physics_steps;
  }
  EXPECT_EQ(steps, 50);  // 1 s at 0.02 s a step
  e.clock().set_time_scale(0.5f);
  steps = 0;
  for (int i = 0; i < 60; ++i) {
    e.RunFrame(1.0 / 60.0);
    steps += e.profile().physics_steps;
  }
  EXPECT_EQ(steps, 25);
  e.clock().set_time_scale(0.0f);
  e.RunFrame(1.0);
  EXPECT_EQ(e.profile().physics_steps, 0);
}

TEST_F(FrameOrder, InactiveObjectsGetNoStepsUntilActivated) {
  Engine e;
  engine::SceneObject* parent = nullptr;
  e.registry().Register("T", [&](Scene& s) {
    parent = &s.Create("parent");
    parent->SetActive(false);
    parent->AddChild("child").Add<Recorder>("c");
  });
  e.LoadNow("T");
  e.RunFrame(0.02);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);  // creation runs at once
  EXPECT_EQ(log, (std::vector<std::string>{"c:created"}));
  e.RunFrame(0.02);
  EXPECT_EQ(log.at(1), "c:started");
  log.clear();
  parent->SetActive(false);
  e.RunFrame(0.02);
  // No steps while inactive; the timer from its start step still fires, since timers and
  // routines end only with their object or its scene.
  EXPECT_EQ(log, std::vector<std::string>{"c:timer"});
}

}  // namespace
