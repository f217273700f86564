// The creatures' bodies in motion: feet set on sloping ground, a dead creature lying on its
// side on the ground (its sail flat, nothing standing up) and never onto the player, a carcass
// shoved aside by a player walking into it, a hit-stop holding every body for
// the same frames, and the effects a landed blow and a kill give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creature.h"
#include "scenes/effects/hunt_effects.h"
#include "scenes/effects/surroundings.h"
#include "scenes/level_scene_rig.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/model_poser.h"

namespace scenes {
namespace {

float Slope(float x, float z) {
  return 0.35f * x + 0.1f * z;
}

// The skinned mesh as it stands now, in the world: each vertex moved by its joints.
std::vector<glm::vec3> PosedVertices(const engine::MeshRenderer& r) {
  const engine::SkinBinding& binding = *r.skin_binding;
  std::vector<glm::mat4> placed(r.joints.size());
  std::vector<glm::mat4> bones(r.joints.size());
  for (size_t j = 0; j < r.joints.size(); ++j) {
    const int parent = binding.parents[j];
    const glm::mat4 local = r.joints[j]->local().Matrix();
    placed[j] = parent < 0 ? local : placed[static_cast<size_t>(parent)] * local;
    bones[j] = placed[j] * binding.inverse_bind[j];
  }
  const glm::mat4 model = r.object().WorldMatrix();
  std::vector<glm::vec3> out;
  for (size_t v = 0; v < r.mesh->vertices.size(); ++v) {
    const engine::SkinVertex& s = r.mesh->skin[v];
    glm::vec4 p(0.0f);
    for (int k = 0; k < 4; ++k) {
      if (s.weights[k] > 0.0f) {
        p += s.weights[k] * (bones[s.joints[k]] * glm::vec4(r.mesh->vertices[v].position, 1));
      }
    }
    out.push_back(glm::vec3(model * glm::vec4(glm::vec3(p), 1.0f)));
  }
  return out;
}

// One creature of `style` standing at (x, z) on the slope, with the parameters it shows.
struct Hillside {
  engine::Engine engine;
  engine::SceneObject* creature = nullptr;
  engine::Animator* animator = nullptr;
  CreatureRig rig;
  CreaturePoser* poser = nullptr;
  Hillside(StyleId style, glm::vec2 at) {
    engine.registry().Register("Hill", [&](engine::Scene& s) {
      s.System<Surroundings>().ground = &Slope;
      creature = &s.Create("Creature");
      creature->set_position({at.x, Slope(at.x, at.y), at.y});
      animator = &creature->Add<engine::Animator>();
      animator->SetBool("isIdle", true);
      engine::SceneObject& model = creature->AddChild("Model");
      model.local().scale = glm::vec3(1.5f);
      rig = BuildCreatureModel(model, StyleOf(style));
      poser = model.Get<CreaturePoser>();
    });
    engine.LoadNow("Hill");
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.RunFrame(1.0 / 60.0);
  }
};

TEST(CreaturePoser, SetsEveryFootOnSlopingGround) {
  for (StyleId style : {StyleId::kAnky, StyleId::kRaptor}) {
    Hillside hill(style, {3.0f, -2.0f});
    hill.Run(0.5f);
    const float sole = hill.rig.sole_height * 1.5f;
    for (size_t i = 0; i < hill.rig.feet.size(); ++i) {
      SCOPED_TRACE(i);
      const glm::vec3 ankle = hill.rig.feet[i]->position();
      // Standing idle: each ankle its sole's height above the ground under it, uphill and down.
      EXPECT_NEAR(ankle.y - sole, Slope(ankle.x, ankle.z), 0.06f);
    }
  }
}

TEST(CreaturePoser, ADeadCreatureLiesOnItsSideOnTheGround) {
  Hillside hill(StyleId::kDime, {0.0f, 0.0f});
  hill.Run(0.3f);
  const auto* skin = hill.rig.root->parent()->Get<engine::MeshRenderer>();
  ASSERT_NE(skin, nullptr);
  auto height_over_ground = [&](bool highest) {
    float best = highest ? -1e9f : 1e9f;
    for (const glm::vec3& v : PosedVertices(*skin)) {
      const float h = v.y - Slope(v.x, v.z);
      best = highest ? std::max(best, h) : std::min(best, h);
    }
    return best;
  };
  const float standing = height_over_ground(true);  // the top of its sail
  hill.animator->SetBool("isIdle", false);
  hill.animator->SetBool("isDeath", true);
  hill.Run(2.0f);
  EXPECT_FLOAT_EQ(hill.poser->death(), 1.0f);
  // On its side: its back faces along the ground (which slopes), not up from it or into it.
  const glm::vec3 back = hill.rig.body->rotation() * glm::vec3(0, 1, 0);
  const glm::vec3 ground_up = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.1f));
  EXPECT_LT(std::abs(glm::dot(back, ground_up)), 0.15f);
  // In contact with the ground, and nothing sinks into it or stands up from it (the sail
  // lies flat).
  EXPECT_NEAR(height_over_ground(false), 0.0f, 0.25f);
  EXPECT_GT(height_over_ground(false), -0.35f);
  EXPECT_LT(height_over_ground(true), standing * 0.75f);
}

// How near the fallen body's skin comes to a point on the ground (across the ground).
float NearestSkin(const Hillside& hill, glm::vec3 p) {
  const auto* skin = hill.rig.root->parent()->Get<engine::MeshRenderer>();
  float nearest = 1e9f;
  for (const glm::vec3& v : PosedVertices(*skin)) {
    nearest = std::min(nearest, glm::length(glm::vec2(v.x - p.x, v.z - p.z)));
  }
  return nearest;
}

// The player's capsule is 0.55 wide each side of its middle.
constexpr float kPlayerGirth = 0.55f;

struct StandingPlayer {
  const char* where;
  StyleId style;
  glm::vec2 at;  // in the creature's own axes (it faces +z, its left is -x), metres
};

class FallingBody : public ::testing::TestWithParam<StandingPlayer> {};

// Wherever the player stands when the blow lands (by a flank, under the belly, by the tail or
// the neck), the body comes down clear of the player, not over it.
TEST_P(FallingBody, ComesDownClearOfThePlayer) {
  const StandingPlayer& c = GetParam();
  Hillside hill(c.style, {0.0f, 0.0f});
  engine::SceneObject& player = hill.engine.scene()->Create("Player");
  player.set_tag("Player");
  player.set_position({c.at.x, Slope(c.at.x, c.at.y), c.at.y});
  hill.Run(0.2f);
  hill.animator->SetBool("isIdle", false);
  hill.animator->SetBool("isDeath", true);
  hill.Run(2.0f);
  EXPECT_GT(NearestSkin(hill, player.position()), kPlayerGirth);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, FallingBody,
    ::testing::Values(StandingPlayer{"AnkyLeftFlank", StyleId::kAnky, {-0.6f, 0.9f}},
                      StandingPlayer{"AnkyUnderItsBelly", StyleId::kAnky, {0.05f, 0.2f}},
                      StandingPlayer{"AnkyByItsHindLegs", StyleId::kAnky, {0.0f, -1.0f}},
                      StandingPlayer{"TricByItsHindLegs", StyleId::kTric, {-0.5f, -1.0f}},
                      StandingPlayer{"DimeByItsHindLegs", StyleId::kDime, {0.5f, -0.5f}},
                      StandingPlayer{"RaptorByItsTail", StyleId::kRaptor, {0.0f, -3.5f}},
                      StandingPlayer{"RaptorByItsNeck", StyleId::kRaptor, {-0.5f, 1.2f}},
                      StandingPlayer{"RexByItsTail", StyleId::kRex, {0.0f, -4.0f}},
                      StandingPlayer{"RexUnderItsHead", StyleId::kRex, {-0.3f, 2.4f}},
                      StandingPlayer{"SpinoByItsTail", StyleId::kSpino, {0.0f, -3.0f}}),
    [](const auto& param_info) { return std::string(param_info.param.where); });

// Once it lies, a player who walks into the carcass shoves it aside, as it shoulders a living
// body, and never stands inside it.
TEST(CreaturePoser, APlayerWhoWalksIntoACarcassShovesItAside) {
  Hillside hill(StyleId::kAnky, {0.0f, 0.0f});
  engine::SceneObject& player = hill.engine.scene()->Create("Player");
  player.set_tag("Player");
  player.set_position({7.0f, Slope(7.0f, 0.5f), 0.5f});
  hill.Run(0.2f);
  hill.animator->SetBool("isIdle", false);
  hill.animator->SetBool("isDeath", true);
  hill.Run(2.0f);  // it falls away from the player, to its left (-x)
  float nearest = 1e9f;
  for (int frame = 0; frame < 180; ++frame) {
    glm::vec3 p = player.position() + glm::vec3(-5.0f / 60.0f, 0.0f, 0.0f);  // 5 m/s at it
    p.y = Slope(p.x, p.z);
    player.set_position(p);
    hill.engine.RunFrame(1.0 / 60.0);
    nearest = std::min(nearest, NearestSkin(hill, player.position()));
  }
  EXPECT_LT(player.position().x, -6.0f) << "the player went on through where it lay";
  EXPECT_GT(nearest, 0.2f) << "the player stood inside the carcass";
  EXPECT_NEAR(hill.poser->death(), 1.0f, 1e-6f);
}

TEST(HuntEffects, ABlowSparksAndHoldsEveryBodyForTheSameFramesAndAKillShakesTheView) {
  testing_support::LevelSceneRig rig(0, 11);
  ASSERT_TRUE(rig.loaded());
  ASSERT_TRUE(rig.StartPlaying());
  auto* effects = rig.scene().FindFirst<HuntEffects>();
  auto* particles = rig.scene().FindSystem<engine::ParticleSystem>();
  auto* around = rig.scene().FindSystem<Surroundings>();
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(particles, nullptr);
  ASSERT_NE(around, nullptr);
  game::HuntedCreature* target = nullptr;
  for (game::HuntedCreature* c : rig.scene().FindAll<game::HuntedCreature>()) {
    if (c->object().tag() == "Enemy") target = c;
  }
  ASSERT_NE(target, nullptr);
  const auto& sparks = particles->kinds()[static_cast<size_t>(effects->kind(HuntEffects::kSparks))];
  EXPECT_EQ(sparks.pool.live(), 0u);
  auto* poser = target->object().GetInChildren<CreaturePoser>();
  ASSERT_NE(poser, nullptr);

  target->life_image()->set_fill_amount(0.8f);  // a blow lands
  rig.Frames(1);
  EXPECT_GT(sparks.pool.live(), 5u);
  // The hit-stop: 0.07 s of game time, five frames at 60 a second, whatever draws them.
  EXPECT_TRUE(around->animation_held());
  const glm::quat tail = poser->rig.tail.back()->local().rotation;
  rig.Frames(3);
  EXPECT_TRUE(around->animation_held());
  EXPECT_EQ(poser->rig.tail.back()->local().rotation, tail);  // the body stands still
  rig.Frames(2);
  EXPECT_FALSE(around->animation_held());

  auto* camera = rig.scene().Find("PlayerCam")->Get<engine::Camera>();
  rig.Frames(120);
  EXPECT_LT(glm::length(camera->shake), 1e-3f);
  target->life_image()->set_fill_amount(0.0f);  // the kill
  rig.Frames(1);
  EXPECT_GT(sparks.pool.live(), 20u);
  EXPECT_GT(glm::length(camera->shake), 1e-3f);
  rig.Frames(6);
  EXPECT_TRUE(around->animation_held());  // a kill holds longer: 0.12 s
  rig.Frames(2);
  EXPECT_FALSE(around->animation_held());
  rig.Frames(60);
  EXPECT_LT(glm::length(camera->shake), 0.05f);  // dying away
}

}  // namespace
}  // namespace scenes

namespace scenes {
namespace {

// A walking raptor on level ground with a camera 10 m away, facing it or turned away.
struct Watched {
  engine::Engine engine;
  engine::SceneObject* eye = nullptr;
  CreatureRig rig;
  explicit Watched(bool facing) {
    engine.registry().Register("Watch", [&](engine::Scene& s) {
      eye = &s.Create("Eye");
      eye->set_position({0.0f, 2.0f, -10.0f});
      if (!facing) eye->set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
      eye->Add<engine::Camera>();
      engine::SceneObject& creature = s.Create("Creature");
      creature.Add<engine::Animator>().SetBool("isWalk", true);
      rig = BuildCreatureModel(creature.AddChild("Model"), StyleOf(StyleId::kRaptor));
    });
    engine.LoadNow("Watch");
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60.0);
  }
  std::vector<engine::SceneObject*> Joints() const {
    return rig.root->parent()->Get<engine::MeshRenderer>()->joints;
  }
};

TEST(CreaturePoser, PosesABodyOnlyWhileACameraCanSeeItAndShowsItInStepWhenItComesIntoView) {
  Watched seen(true);
  Watched unseen(false);
  std::vector<glm::quat> rest;
  for (engine::SceneObject* joint : unseen.Joints()) rest.push_back(joint->local().rotation);
  seen.Run(40);
  unseen.Run(40);
  // Behind the camera the body stands as it was built; in view it walks.
  const std::vector<engine::SceneObject*> seen_joints = seen.Joints();
  const std::vector<engine::SceneObject*> unseen_joints = unseen.Joints();
  ASSERT_EQ(seen_joints.size(), unseen_joints.size());
  float moved = 0.0f;
  for (size_t j = 0; j < rest.size(); ++j) {
    EXPECT_EQ(unseen_joints[j]->local().rotation, rest[j]) << j;
    moved = std::max(moved, 1.0f - std::abs(glm::dot(seen_joints[j]->local().rotation, rest[j])));
  }
  EXPECT_GT(moved, 1e-3f);
  // Turned to it, the camera sees the body in the same stride as one it watched all along.
  unseen.eye->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  seen.Run(2);
  unseen.Run(2);
  for (size_t j = 0; j < rest.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(
        std::abs(glm::dot(unseen_joints[j]->local().rotation, seen_joints[j]->local().rotation)),
        1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(unseen_joints[j]->local().position, seen_joints[j]->local().position),
                0.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace scenes
