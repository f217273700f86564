// Scenes: load requests, lookups, destruction and weak references.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/shared_lookups.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::Scene;

class Marker : public Behaviour {
 public:
  int id = 0;
};

// What scene A's loader saw around its load request. Kept outside the behaviour, which goes
// with its scene.
struct LoadLog {
  bool requested = false;
  int frames_after_request = 0;
  int late_frames_after_request = 0;
  bool destroyed = false;
};

class Loader : public Behaviour {
 public:
  LoadLog* log = nullptr;

 protected:
  void OnFrame() override {
    if (log->requested) {
      ++log->frames_after_request;
      return;
    }
    engine().RequestLoad("B");
    log->requested = true;
  }
  void OnLateFrame() override {
    if (log->requested) ++log->late_frames_after_request;
  }
  void OnDestroyed() override { log->destroyed = true; }
};

TEST(Scene, LoadRequestTakesEffectAfterTheFrame) {
  Engine e;
  LoadLog log;
  e.registry().Register("A", [&](Scene& s) { s.Create("l").Add<Loader>().log = &log; });
  e.registry().Register("B", [](Scene& s) { s.Create("b"); });
  e.LoadNow("A");
  e.RunFrame(1.0 / 60.0);  // requests B; the rest of this frame still runs scene A
  ASSERT_TRUE(log.requested);
  EXPECT_EQ(log.late_frames_after_request, 1);  // A's late step of the same frame ran
  EXPECT_EQ(log.frames_after_request, 0);       // but A saw no further frame
  EXPECT_TRUE(log.destroyed);
  EXPECT_EQ(e.scene()->name(), "B");
  EXPECT_EQ(e.loads(), 2u);
  e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(log.frames_after_request, 0);
  EXPECT_EQ(log.late_frames_after_request, 1);
  EXPECT_FALSE(e.RequestLoad("Nowhere"));
}

TEST(Scene, EveryLoadBuildsAFreshScene) {
  Engine e;
  int builds = 0;
  e.registry().Register("A", [&](Scene& s) {
    ++builds;
    s.Create("x");
  });
  e.LoadNow("A");
  e.RequestLoad("A");
  e.RunFrame(0.01);
  EXPECT_EQ(builds, 2);
}

TEST(Scene, LookupsFindTheFirstActiveInstance) {
  Engine e;
  e.registry().Register("T", [](Scene& s) {
    auto& hidden = s.Create("Player");
    hidden.set_tag("Player");
    hidden.Add<Marker>().id = 1;
    hidden.SetActive(false);
    auto& parent = s.Create("parent");
    auto& shown = parent.AddChild("Player");
    shown.set_tag("Player");
    shown.Add<Marker>().id = 2;
    s.Create("Player").Add<Marker>().id = 3;
  });
  e.LoadNow("T");
  Scene& s = *e.scene();
  ASSERT_NE(s.FindFirst<Marker>(), nullptr);
  EXPECT_EQ(s.FindFirst<Marker>()->id, 2);
  EXPECT_EQ(s.Find("Player")->Get<Marker>()->id, 2);
  EXPECT_EQ(s.FindWithTag("Player")->Get<Marker>()->id, 2);
  EXPECT_EQ(s.FindAll<Marker>().size(), 2u);
  EXPECT_EQ(s.FindAll<Marker>(true).size(), 3u);
  s.Find("parent")->SetActive(false);
  EXPECT_EQ(s.FindFirst<Marker>()->id, 3);
  EXPECT_EQ(s.FindWithTag("Player"), nullptr);
}

// A lookup walks no further than its match: a scene of many creatures that each look up the
// same early object would otherwise cost the square of their number to load.
TEST(Scene, LookupsStopAtTheFirstMatch) {
  Engine e;
  e.registry().Register("T", [](Scene& s) {
    s.Create("a").AddChild("target");
    for (int i = 0; i < 50; ++i) s.Create("after").AddChild("child");
  });
  e.LoadNow("T");
  int visited = 0;
  engine::SceneObject* found = e.scene()->FindActiveIf([&](const engine::SceneObject& o) {
    ++visited;
    return o.name() == "target";
  });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "target");
  EXPECT_EQ(visited, 2);
}

// Shared lookups give every asker the first one's answer while it holds, and look again once
// it has gone or left the hierarchy; an answer of nothing is asked again in the next frame.
TEST(Scene, SharedLookupsAnswerOnceWhileTheAnswerHolds) {
  Engine e;
  e.registry().Register("T", [](Scene& s) {
    s.Create("Cam").Add<Marker>().id = 1;
    s.Create("Cam").Add<Marker>().id = 2;
  });
  e.LoadNow("T");
  Scene& s = *e.scene();
  auto& shared = s.System<engine::SharedLookups>();
  engine::SceneObject* first = shared.Find("Cam");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Get<Marker>()->id, 1);
  EXPECT_EQ(shared.First<Marker>()->id, 1);
  first->SetActive(false);
  e.RunFrame(0.01);
  EXPECT_EQ(shared.Find("Cam")->Get<Marker>()->id, 2);
  EXPECT_EQ(shared.First<Marker>()->id, 2);
  s.Destroy(*shared.Find("Cam"));
  e.RunFrame(0.01);
  EXPECT_EQ(shared.Find("Cam"), nullptr);
  EXPECT_EQ(shared.First<Marker>(), nullptr);
  s.Create("Cam").Add<Marker>().id = 3;
  EXPECT_EQ(shared.Find("Cam"), nullptr);  // nothing, until the frame ends
  e.RunFrame(0.01);
  EXPECT_EQ(shared.Find("Cam")->Get<Marker>()->id, 3);
}

TEST(Scene, DestroyedObjectsLeaveLookupsAtOnceAndMemoryAtFrameEnd) {
  Engine e;
  e.registry().Register("T", [](Scene& s) { s.Create("a").AddChild("b").Add<Marker>(); });
  e.LoadNow("T");
  Scene& s = *e.scene();
  engine::Ref<engine::SceneObject> b(s.Find("b"));
  engine::Ref<Marker> m(s.FindFirst<Marker>());
  s.Destroy(*s.Find("a"));
  EXPECT_EQ(s.Find("b"), nullptr);
  EXPECT_TRUE(b);  // still in memory during the frame
  e.RunFrame(0.01);
  EXPECT_FALSE(b);
  EXPECT_FALSE(m);
}

TEST(Transform, WorldValuesFollowTheParents) {
  Engine e;
  e.registry().Register("T", [](Scene& s) {
    auto& p = s.Create("p");
    p.local().position = {10, 0, 0};
    p.local().scale = glm::vec3(2.0f);
    p.set_euler_degrees({0, 90, 0});
    p.AddChild("c").local().position = {0, 0, 1};
  });
  e.LoadNow("T");
  const engine::SceneObject& c = *e.scene()->Find("c");
  // Yaw 90 turns forward (+Z) to the right (+X); the parent's scale doubles the offset.
  EXPECT_NEAR(c.position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(c.position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(c.forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(c.euler_degrees().y, 90.0f, 1e-3f);
}

}  // namespace
