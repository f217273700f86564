// The follow camera: where it wants to be, how it eases there and turns, and the obstruction
// test that hides what stands between it and the player.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/player_camera.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;
using game::PlayerCamera;

constexpr float kNear = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = kNear) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A scene with a target at (10, 0, 5), turned 90 degrees and scaled 2, and the camera at the
// origin. `extra` adjusts the camera before the scene loads.
struct FollowScene {
  Engine engine;
  SceneObject* target = nullptr;
  SceneObject* camera = nullptr;
  PlayerCamera* follow = nullptr;

  explicit FollowScene(const std::function<void(PlayerCamera&)>& extra = {}) {
    engine.registry().Register("T", [&](Scene& s) {
      target = &s.Create("Target");
      target->set_position({10.0f, 0.0f, 5.0f});
      target->set_euler_degrees({0.0f, 90.0f, 0.0f});
      target->local().scale = glm::vec3(2.0f);
      camera = &s.Create("PlayerCam");
      follow = &camera->Add<PlayerCamera>();
      follow->target = target;
      if (extra) extra(*follow);
    });
    engine.LoadNow("T");
  }
};

TEST(PlayerCamera, DefaultsAreTheSceneEditorsStartingValues) {
  PlayerCamera c;
  EXPECT_EQ(c.distance, 3.0f);
  EXPECT_EQ(c.height, 3.0f);
  EXPECT_EQ(c.damping, 5.0f);
  EXPECT_TRUE(c.smoothRotation);
  EXPECT_TRUE(c.followBehind);
  EXPECT_EQ(c.rotationDamping, 10.0f);
  EXPECT_EQ(c.zoomSpeed, 2.0f);
  EXPECT_FALSE(c.target);
  EXPECT_FALSE(c.Obstruction);
}

struct WantedCase {
  const char* name;
  bool follow_behind;
  glm::vec3 expected;
};

class WantedPosition : public ::testing::TestWithParam<WantedCase> {};

// The offset (0, 3, -/+3) is scaled by 2 and turned by the target's yaw of 90 degrees: local
// +z points along world +x, so behind is (-6, 6, 0) from the target and in front (6, 6, 0).
TEST_P(WantedPosition, AppliesTheTargetsPositionRotationAndScale) {
  const WantedCase& c = GetParam();
  FollowScene s([&](PlayerCamera& f) {
    f.followBehind = c.follow_behind;
    f.damping = 1000.0f;
    f.smoothRotation = false;
  });
  ExpectNear(s.follow->WantedPosition(), c.expected);
  s.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(s.camera->position(), s.follow->WantedPosition());
  // Behind or in front, it looks straight at the target.
  ExpectNear(s.camera->forward(), glm::normalize(s.target->position() - s.camera->position()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WantedPosition,
                         ::testing::Values(WantedCase{"behind", true, {4.0f, 6.0f, 5.0f}},
                                           WantedCase{"in_front", false, {16.0f, 6.0f, 5.0f}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct DampingCase {
  const char* name;
  float damping;
  double frame;
  bool lands;
};

class Damping : public ::testing::TestWithParam<DampingCase> {};

TEST_P(Damping, EasesByFrameTimeTimesDampingAndLandsExactlyAtOneOrMore) {
  const DampingCase& c = GetParam();
  FollowScene s([&](PlayerCamera& f) { f.damping = c.damping; });
  const glm::vec3 start = s.camera->position();
  const glm::vec3 wanted = s.follow->WantedPosition();
  s.engine.RunFrame(c.frame);
  if (c.lands) {
    EXPECT_EQ(s.camera->position(), wanted);
  } else {
    const float t = static_cast<float>(c.frame) * c.damping;
    ExpectNear(s.camera->position(), start + (wanted - start) * t);
    EXPECT_NE(s.camera->position(), wanted);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Damping,
                         ::testing::Values(DampingCase{"default_at_60fps", 5.0f, 1.0 / 60, false},
                                           DampingCase{"half_way", 25.0f, 0.02, false},
                                           DampingCase{"exactly_one", 20.0f, 0.05, true},
                                           DampingCase{"one", 1.0f, 1.0, true},
                                           DampingCase{"more_than_one", 300.0f, 1.0 / 60, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PlayerCamera, SmoothRotationTurnsPartWayAndSnapTurnsAtOnce) {
  // Damping so high the camera lands, so the rotation is computed from the wanted position.
  FollowScene smooth([](PlayerCamera& f) { f.damping = 1000.0f; });
  FollowScene snap([](PlayerCamera& f) {
    f.damping = 1000.0f;
    f.smoothRotation = false;
  });
  smooth.engine.RunFrame(0.05);  // rotation factor 0.05 x 10 = 0.5
  snap.engine.RunFrame(0.05);
  const glm::quat wanted = snap.camera->rotation();
  const glm::quat half = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), wanted, 0.5f);
  EXPECT_NEAR(std::abs(glm::dot(smooth.camera->rotation(), half)), 1.0f, 1e-5f);
  EXPECT_LT(std::abs(glm::dot(smooth.camera->rotation(), wanted)), 0.9999f);
  // Frame after frame the smooth camera closes in on the snapped rotation.
  for (int i = 0; i < 60; ++i) smooth.engine.RunFrame(0.05);
  EXPECT_NEAR(std::abs(glm::dot(smooth.camera->rotation(), wanted)), 1.0f, 1e-5f);
}

TEST(PlayerCamera, FollowsTheTargetFrameByFrame) {
  FollowScene s([](PlayerCamera& f) { f.damping = 1000.0f; });
  s.engine.RunFrame(1.0 / 60);
  s.target->set_position({-3.0f, 2.0f, 7.0f});
  s.engine.RunFrame(1.0 / 60);
  ExpectNear(s.camera->position(), glm::vec3(-3.0f - 6.0f, 2.0f + 6.0f, 7.0f));
}

TEST(PlayerCamera, WithoutATargetStaysPut) {
  FollowScene s([](PlayerCamera& f) { f.target.reset(); });
  s.camera->set_position({1.0f, 2.0f, 3.0f});
  s.engine.RunFrame(1.0 / 60);
  s.follow->ViewObstructed();
  EXPECT_EQ(s.camera->position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

// ViewObstructed: the camera at the origin looking along +z, the player (a 1-unit box tagged
// "Player") straight ahead, and optionally a thin wall with a mesh renderer in between.
struct ObstructionScene {
  Engine engine;
  SceneObject* camera = nullptr;
  SceneObject* player = nullptr;
  SceneObject* wall = nullptr;
  PlayerCamera* follow = nullptr;

  ObstructionScene(float player_z, float wall_z) {
    engine.registry().Register("T", [&](Scene& s) {
      player = &s.Create("Player");
      player->set_tag("Player");
      player->set_position({0.0f, 0.0f, player_z});
      player->Add<engine::BoxCollider>();
      if (wall_z > 0.0f) {
        wall = &s.Create("Wall");
        wall->set_position({0.0f, 0.0f, wall_z});
        wall->Add<engine::BoxCollider>().size = {4.0f, 4.0f, 0.2f};
        wall->Add<engine::MeshRenderer>().mesh = engine::shapes::Box({4.0f, 4.0f, 0.2f});
      }
      camera = &s.Create("PlayerCam");
      follow = &camera->Add<PlayerCamera>();
      follow->target = player;
      follow->set_enabled(false);  // only ViewObstructed moves it here
    });
    engine.LoadNow("T");
    engine.RunFrame(0.05);  // frame time 0.05: a zoom step is 2 x 0.05 = 0.1
  }
  bool wall_drawn() const { return wall->Get<engine::MeshRenderer>()->drawn(); }
};

TEST(ViewObstructed, NothingWithinReachChangesNothing) {
  ObstructionScene s(5.0f, 0.0f);  // the player's box begins 4.5 away: out of the ray's reach
  s.follow->ViewObstructed();
  EXPECT_EQ(s.camera->position(), glm::vec3(0.0f));
  EXPECT_FALSE(s.follow->Obstruction);
}

TEST(ViewObstructed, AWallCloserThanThreeIsHiddenButTheCameraStays) {
  ObstructionScene s(4.0f, 2.0f);
  s.follow->ViewObstructed();
  EXPECT_EQ(s.follow->Obstruction.get(), s.wall);
  EXPECT_FALSE(s.wall_drawn());
  EXPECT_EQ(s.wall->Get<engine::MeshRenderer>()->shadows,
            engine::MeshRenderer::Shadows::kShadowsOnly);
  EXPECT_EQ(s.camera->position(), glm::vec3(0.0f));
}

TEST(ViewObstructed, AFartherWallPullsTheCameraInThenAClearViewRestoresAndBacksOff) {
  ObstructionScene s(4.2f, 3.2f);
  s.follow->ViewObstructed();
  EXPECT_FALSE(s.wall_drawn());
  ExpectNear(s.camera->position(), glm::vec3(0.0f, 0.0f, 0.1f));
  // Stays hidden while it is in the way.
  s.follow->ViewObstructed();
  EXPECT_FALSE(s.wall_drawn());
  ExpectNear(s.camera->position(), glm::vec3(0.0f, 0.0f, 0.2f));

  s.wall->SetActive(false);
  s.follow->ViewObstructed();  // the ray now reaches the player, 4.0 away: back off
  EXPECT_EQ(s.wall->Get<engine::MeshRenderer>()->shadows, engine::MeshRenderer::Shadows::kOn);
  ExpectNear(s.camera->position(), glm::vec3(0.0f, 0.0f, 0.1f));
}

TEST(ViewObstructed, AClearViewOfAPlayerFartherThanTheLimitKeepsTheCamera) {
  // 4.5 or more away the ray (4.5 long) cannot reach the player's centre, but it can reach the
  // near face of its box; the camera then stands at the limit and does not back off further.
  ObstructionScene s(4.9f, 0.0f);
  s.follow->ViewObstructed();
  EXPECT_EQ(s.camera->position(), glm::vec3(0.0f));
}

// As the level scene uses it: carried along with a running target, the camera keeps its
// distance (the character stays the same size on screen) instead of trailing by speed / damping.
TEST(PlayerCamera, CarriedWithARunningTargetItKeepsItsDistance) {
  for (bool carry : {false, true}) {
    FollowScene s([carry](PlayerCamera& c) { c.carry_with_target = carry; });
    s.engine.RunFrame(1.0);  // settle on the wanted point
    const float settled = glm::distance(s.camera->position(), s.target->position());
    for (int i = 0; i < 120; ++i) {  // two seconds at 25 units a second
      s.target->set_position(s.target->position() + glm::vec3(25.0f / 60.0f, 0.0f, 0.0f));
      s.engine.RunFrame(1.0 / 60.0);
    }
    const float running = glm::distance(s.camera->position(), s.target->position());
    if (carry) {
      EXPECT_NEAR(running, settled, 1e-3f);
    } else {
      EXPECT_GT(running, settled + 3.0f);  // the plain follow falls behind
    }
  }
}

// A tree of parts (no renderer of its own) is hidden part by part; a second obstruction draws
// the first again; the terrain under the ray is never hidden.
TEST(ViewObstructed, HidesEveryPartOfATreeAndDrawsTheLastOneAgainWhenAnotherIsInTheWay) {
  Engine engine;
  SceneObject* tree = nullptr;
  SceneObject* rock = nullptr;
  SceneObject* camera = nullptr;
  PlayerCamera* follow = nullptr;
  engine.registry().Register("T", [&](Scene& s) {
    SceneObject& player = s.Create("Player");
    player.set_tag("Player");
    player.set_position({0.0f, 0.0f, 10.0f});
    player.Add<engine::BoxCollider>();
    tree = &s.Create("Tree");
    tree->set_position({0.0f, 0.0f, 5.0f});
    tree->Add<engine::CapsuleCollider>().radius = 0.6f;
    for (const char* part : {"Trunk", "Crown"}) {
      tree->AddChild(part).Add<engine::MeshRenderer>().mesh = engine::shapes::Box();
    }
    rock = &s.Create("Rock");
    rock->set_position({0.0f, 0.0f, 4.0f});
    rock->Add<engine::SphereCollider>();
    rock->Add<engine::MeshRenderer>().mesh = engine::shapes::Box();
    rock->SetActive(false);
    camera = &s.Create("PlayerCam");
    follow = &camera->Add<PlayerCamera>();
    follow->target = &player;
    follow->obstruction_ray = 12.0f;
    follow->set_enabled(false);
  });
  engine.LoadNow("T");
  engine.RunFrame(0.05);
  auto drawn = [](SceneObject* o, const char* part) {
    return o->FindChild(part)->Get<engine::MeshRenderer>()->drawn();
  };
  follow->ViewObstructed();
  EXPECT_EQ(follow->Obstruction.get(), tree);
  EXPECT_FALSE(drawn(tree, "Trunk"));
  EXPECT_FALSE(drawn(tree, "Crown"));

  rock->SetActive(true);
  engine.RunFrame(0.05);
  follow->ViewObstructed();
  EXPECT_EQ(follow->Obstruction.get(), rock);
  EXPECT_FALSE(rock->Get<engine::MeshRenderer>()->drawn());
  EXPECT_TRUE(drawn(tree, "Trunk"));
  EXPECT_TRUE(drawn(tree, "Crown"));
}

}  // namespace
