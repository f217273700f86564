// Which pose a creature's model shows for its animation parameters: every parameter a pose set
// or a grazer writes shows a pose of its own (a giraffe drinks, a buffalo chews, a lion roars),
// and a cell of every pose set shows what it names.
#include "scenes/models/model_poser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/creatures/pose_sets.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/wildlife_models.h"
#include "support/render_rig.h"

namespace {

using Pose = scenes::CreaturePoser::Pose;

Pose PoseOf(std::initializer_list<const char*> true_parameters) {
  engine::Animator a;
  for (const char* p : true_parameters) a.SetBool(p, true);
  return scenes::CreaturePoser::PoseFromParameters(a);
}

TEST(CreaturePoser, EachParameterShowsItsPose) {
  struct Case {
    const char* parameter;
    Pose pose;
  } cases[] = {
      {"isIdle", Pose::kIdle},
      {"isWalk", Pose::kWalk},
      {"isCreeping", Pose::kWalk},
      {"isRun", Pose::kRun},
      {"isJump", Pose::kRun},
      {"isGallop", Pose::kRun},
      {"isAttack", Pose::kAttack},
      {"isAttackBox", Pose::kAttack},
      {"isBite", Pose::kAttack},
      {"isRunAttack", Pose::kRunAttack},
      {"isAttackRun", Pose::kRunAttack},
      {"isEating", Pose::kEat},
      {"isGrazing", Pose::kEat},
      {"isDrinking", Pose::kDrink},
      {"isMastticate", Pose::kChew},
      {"isRoaring", Pose::kRoar},
      {"isSwim", Pose::kSwim},
      {"isFly", Pose::kFly},
      {"isDeath", Pose::kDeath},
  };
  for (const Case& c : cases) EXPECT_EQ(PoseOf({c.parameter}), c.pose) << c.parameter;
  EXPECT_EQ(PoseOf({}), Pose::kIdle);
}

TEST(CreaturePoser, TheStrongerParameterWins) {
  EXPECT_EQ(PoseOf({"isDeath", "isRun", "isAttack"}), Pose::kDeath);
  EXPECT_EQ(PoseOf({"isAttack", "isRun"}), Pose::kRunAttack);
  EXPECT_EQ(PoseOf({"isRun", "isMastticate"}), Pose::kRun);  // a buffalo's far band leaves it
  EXPECT_EQ(PoseOf({"isWalk", "isDrinking"}), Pose::kWalk);
  EXPECT_EQ(PoseOf({"isDrinking", "isEating"}), Pose::kDrink);
}

// Written onto a creature that shows nothing yet, every pose set's cell shows the pose its
// parameter names: only "isIdle" is the idle pose.
TEST(CreaturePoser, EveryPoseSetCellShowsWhatItNames) {
  using game::PoseBand;
  using game::PoseSituation;
  for (const game::PoseSet& set : game::kPoseSets) {
    for (int s = 0; s < game::kPoseSituationCount; ++s) {
      for (int b = 0; b < game::kPoseBandCount; ++b) {
        const game::PoseCell& cell =
            set.cell(static_cast<PoseSituation>(s), static_cast<PoseBand>(b));
        engine::Animator a;
        game::WritePose(a, cell);
        const Pose shown = scenes::CreaturePoser::PoseFromParameters(a);
        SCOPED_TRACE(std::string(set.name) + " " + std::string(cell.on));
        EXPECT_EQ(shown == Pose::kIdle, cell.on == "isIdle");
      }
    }
  }
  // The cases the fault hid: a giraffe left alone drinks, a buffalo far off chews.
  const game::PoseSet& giraffe = game::PoseSetOf(game::PoseSetId::kGiraffe);
  const game::PoseSet& buffalo = game::PoseSetOf(game::PoseSetId::kBuffalo);
  engine::Animator g;
  game::WritePose(g, giraffe.cell(PoseSituation::kIdle, PoseBand::kRun));
  EXPECT_EQ(scenes::CreaturePoser::PoseFromParameters(g), Pose::kDrink);
  engine::Animator bu;
  game::WritePose(bu, buffalo.cell(PoseSituation::kAttacking, PoseBand::kFar));
  EXPECT_EQ(scenes::CreaturePoser::PoseFromParameters(bu), Pose::kChew);
}

// Two of a kind side by side, one standing, one with `parameter` true, seen from the side.
struct PairStage {
  engine::Engine engine;
  scenes::CreatureRig standing;
  scenes::CreatureRig posed;

  PairStage(const char* grazer, const char* parameter) {
    engine.registry().Register("Pair", [this, grazer, parameter](engine::Scene& s) {
      auto& camera = s.Create("Camera");
      camera.set_position({0.0f, 2.5f, -14.0f});
      camera.LookAt({0.0f, 1.8f, 0.0f});
      camera.Add<engine::Camera>();
      auto& sun = s.Create("Sun");
      sun.set_euler_degrees({50.0f, 30.0f, 0.0f});
      sun.Add<engine::Light>().shadows = false;
      for (int i = 0; i < 2; ++i) {
        auto& creature = s.Create(i == 0 ? "Standing" : "Posed");
        creature.set_position({i == 0 ? 3.0f : -3.0f, 0.0f, 0.0f});
        creature.set_euler_degrees({0.0f, 90.0f, 0.0f});
        auto& animator = creature.Add<engine::Animator>();
        if (i == 1) animator.SetBool(parameter, true);
        auto& model = creature.AddChild("Model");
        (i == 0 ? standing : posed) =
            scenes::BuildCreatureModel(model, scenes::GrazerStyle(grazer));
      }
    });
    engine.LoadNow("Pair");
  }
  // Plays `seconds` of frames (the blend into a pose takes a quarter of a second).
  engine::CapturedImage Play(double seconds) {
    engine::CapturedImage last;
    for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
      last = render_test::RenderFrame(engine, {480, 270});
    }
    return last;
  }
};

TEST(CreaturePoser, AGiraffeDrinksWithItsHeadDownAtTheWater) {
  REQUIRE_GL();
  PairStage stage("GiraffeCollision", "isDrinking");
  render_test::KeepPicture(stage.Play(1.0), "giraffe-drinking-left-standing-right");
  const float standing = stage.standing.head->position().y;
  const float drinking = stage.posed.head->position().y;
  EXPECT_LT(drinking, standing - 0.5f) << "standing " << standing << ", drinking " << drinking;
}

TEST(CreaturePoser, ABuffaloChewsWithItsJawWorking) {
  REQUIRE_GL();
  PairStage stage("BuffaloCollision", "isMastticate");
  render_test::KeepPicture(stage.Play(1.0), "buffalo-chewing-left-standing-right");
  // Over a second the chewing jaw opens and shuts; the standing one barely moves.
  float chewing_min = 1e9f, chewing_max = -1e9f, standing_min = 1e9f, standing_max = -1e9f;
  for (int f = 0; f < 60; ++f) {
    stage.Play(1.0 / 60.0);
    const float c = glm::degrees(glm::angle(stage.posed.jaw->local().rotation));
    const float i = glm::degrees(glm::angle(stage.standing.jaw->local().rotation));
    chewing_min = std::min(chewing_min, c);
    chewing_max = std::max(chewing_max, c);
    standing_min = std::min(standing_min, i);
    standing_max = std::max(standing_max, i);
  }
  EXPECT_GT(chewing_max - chewing_min, 6.0f);
  EXPECT_LT(standing_max - standing_min, 6.0f);
}

}  // namespace
