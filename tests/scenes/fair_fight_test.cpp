// A creature that reaches the character keeps biting it, played in the level scene as the game
// builds it: the character runs at a creature wherever the level puts it, then stands still.
#include <gtest/gtest.h>

#include "crowd_sweep.h"
#include "engine/ui/image.h"
#include "game/creatures/creature_body.h"
#include "game/level/level_catalogue.h"
#include "game/player/hurt_flash.h"
#include "scenes/world/outdoor_world.h"

namespace {

using crowd_sweep::LevelRun;
using crowd_sweep::Outcome;

TEST(FairFight, AnAnkyThatReachesACharacterStandingStillKeepsBitingIt) {
  LevelRun level(0, /*keep_alive=*/false);
  ASSERT_TRUE(level.ready());
  Outcome o;
  ASSERT_TRUE(level.RunAt(*level.creatures().front(), 4.0f, 20.0f, o));
  const float before = level.life();
  for (int frame = 0; frame < 600; ++frame) level.Frame({0.0f, 0.0f}, o);
  // A strike a second and 0.04 a bite: a steady loss, not one bite and then no more.
  EXPECT_GE(before - level.life(), 0.2f);
  EXPECT_GE(o.smallest_gap, -crowd_sweep::kGapTolerance);
}

TEST(FairFight, APlayerWhoDoesNothingAmongAttackingCreaturesIsKilledBeforeTheCountdownEnds) {
  for (int n = 0; n < game::kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelRun level(n, /*keep_alive=*/false);
    ASSERT_TRUE(level.ready());
    Outcome o;
    ASSERT_TRUE(level.RunAt(*level.creatures().front(), 4.0f, 30.0f, o));
    const float limit = game::LevelOf(n).time_limit;
    for (int frame = 0; frame < static_cast<int>(limit * 60.0f) && !level.game().fail_canvas;
         ++frame) {
      level.Frame({0.0f, 0.0f}, o);
    }
    EXPECT_TRUE(level.game().fail_canvas);
    EXPECT_EQ(level.life(), 0.0f);
    EXPECT_GT(level.game().timer, 1.0f) << "the countdown ran out first";
  }
}

}  // namespace

namespace {

// Each character runs out into the world's edge at several angles, back, along it and out
// again: the edge holds it, and it stays on the ground the whole time.
TEST(WorldEdge, HoldsEveryCharacterWithoutLaunchingIt) {
  for (int character = 0; character < 3; ++character) {
    SCOPED_TRACE("character " + std::to_string(character));
    LevelRun level(0, /*keep_alive=*/true, character);
    ASSERT_TRUE(level.ready());
    Outcome o;
    float highest = 0.0f;
    float farthest = 0.0f;
    auto run = [&](glm::vec2 stick, int frames) {
      for (int i = 0; i < frames; ++i) {
        level.Frame(stick, o);
        const glm::vec3 p = level.player();
        highest = std::max(highest, p.y - scenes::TerrainHeight(p.x, p.z));
        farthest = std::max(farthest, std::abs(p.z));
      }
    };
    for (float degrees : {0.0f, 30.0f, 45.0f, 70.0f, -20.0f}) {
      const float a = glm::radians(degrees);
      const glm::vec2 out(std::sin(a), std::cos(a));
      run(out, 600);
      run(-out, 120);
      run({out.y, -out.x}, 120);  // along the ridge
      run(out, 60);
      run(-out, 240);
    }
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(farthest, scenes::OutdoorWorld::kSize * 0.5f);
  }
}

}  // namespace

namespace {

// A character that runs into a lake wades: it walks on a bed just under the water, in sight,
// and is never led down a deep bed.
TEST(Lakes, ACharacterWadesIntoALakeInSight) {
  LevelRun level(0);
  ASSERT_TRUE(level.ready());
  Outcome o;
  const glm::vec2 lake(-120.0f, 90.0f);  // the western lake
  float lowest = 1e9f;
  for (int i = 0; i < 600; ++i) {
    const glm::vec2 to = lake - crowd_sweep::Flat(level.player());
    if (glm::length(to) < 2.0f) break;
    level.Frame(glm::normalize(to), o);
    lowest = std::min(lowest, level.player().y);
  }
  EXPECT_LT(glm::distance(crowd_sweep::Flat(level.player()), lake), 2.0f);
  const float surface = scenes::TerrainHeight(lake.x, lake.y) + 0.9f;  // the bed, then the water
  EXPECT_GE(lowest, surface - 1.0f);
}

}  // namespace

namespace {

// In levels 4 and 7 each pterosaur, once it has noticed the character, flies well above it
// while more than its jump radius away, and comes down to strike.
TEST(Pterosaurs, FlyAboveTheCharacterWhileTheyChaseAndComeDownToStrike) {
  for (int n : {4, 7}) {
    LevelRun level(n, /*keep_alive=*/true);
    ASSERT_TRUE(level.ready());
    int flyers = 0;
    for (game::HuntedCreature* ptera : level.creatures()) {
      if (ptera->member().species != "Ptera") continue;
      ++flyers;
      SCOPED_TRACE("level " + std::to_string(n) + " " + ptera->object().name());
      Outcome o;
      ASSERT_TRUE(level.RunAt(*ptera, 14.0f, 40.0f, o));
      // Lead it away a little faster than it flies: it chases at a distance.
      const glm::vec2 away = glm::normalize(crowd_sweep::Flat(level.player()) -
                                            crowd_sweep::Flat(ptera->object().position()));
      float lowest_far = 1e9f;
      int far_frames = 0;
      int chasing = 0;
      for (int i = 0; i < 180; ++i) {
        level.Frame(away * 0.45f, o);
        chasing = ptera->Player1[0] != nullptr ? chasing + 1 : 0;
        const float d = glm::distance(crowd_sweep::Flat(level.player()),
                                      crowd_sweep::Flat(ptera->object().position()));
        if (chasing > 60 && d > 6.0f) {  // a second into the chase: up at its height
          lowest_far = std::min(lowest_far, ptera->object().position().y - level.player().y);
          ++far_frames;
        }
      }
      EXPECT_GT(far_frames, 30);
      EXPECT_GE(lowest_far, 1.5f);
      // Standing still, it comes down to strike: on the ground, where the character reaches it.
      bool down = false;
      for (int i = 0; i < 300 && !down; ++i) {
        level.Frame({0.0f, 0.0f}, o);
        down = ptera->enemyAttack &&
               ptera->object().Get<game::CreatureBody>()->height_above_ground() < 0.5f;
      }
      EXPECT_TRUE(down) << "altitude "
                        << ptera->object().Get<game::CreatureBody>()->height_above_ground() << " d "
                        << glm::distance(level.player(), ptera->object().position()) << " attack "
                        << ptera->enemyAttack << " dy "
                        << ptera->object().position().y - level.player().y;
    }
    EXPECT_EQ(flyers, 2);
  }
}

}  // namespace

namespace {

// A bite shows on screen: a red wash flashes up when the life bar drops, fades within a
// second, and never takes the pointer from the controls under it.
TEST(HurtFlash, FlashesWhenTheLifeBarDropsAndFades) {
  LevelRun level(0, /*keep_alive=*/false);
  ASSERT_TRUE(level.ready());
  auto* flash = level.game().scene().FindFirst<game::HurtFlash>();
  ASSERT_NE(flash, nullptr);
  Outcome o;
  level.Frame({0.0f, 0.0f}, o);
  EXPECT_EQ(flash->color.w, 0.0f);
  level.game().playerLife->set_fill_amount(0.9f);
  level.Frame({0.0f, 0.0f}, o);
  EXPECT_GT(flash->color.w, 0.3f);
  EXPECT_FALSE(flash->BlocksPointer());
  for (int i = 0; i < 60; ++i) level.Frame({0.0f, 0.0f}, o);
  EXPECT_EQ(flash->color.w, 0.0f);
}

}  // namespace

namespace {

// At 60 frames a second over 50 physics steps a second the character's model moves in every
// frame, by about the same distance, and the follow camera keeps the same distance from it.
TEST(StepSmoothing, TheRunningCharacterMovesEveryFrameByAboutTheSameDistance) {
  LevelRun level(0);
  ASSERT_TRUE(level.ready());
  Outcome o;
  engine::SceneObject& model = *level.character().child(0);
  engine::SceneObject& camera = *level.game().PlayerCam;
  // Towards the middle of the map, open ground from every start.
  const glm::vec2 in = -glm::normalize(crowd_sweep::Flat(level.player()));
  for (int i = 0; i < 30; ++i) level.Frame(in, o);  // up to speed, camera settled
  glm::vec3 last = model.position();
  float least = 1e9f;
  float most = 0.0f;
  float nearest = 1e9f;
  float farthest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    level.Frame(in, o);
    const float step = glm::distance(crowd_sweep::Flat(model.position()), crowd_sweep::Flat(last));
    last = model.position();
    least = std::min(least, step);
    most = std::max(most, step);
    const float apart = glm::distance(camera.position(), model.position());
    nearest = std::min(nearest, apart);
    farthest = std::max(farthest, apart);
  }
  EXPECT_GT(least, 0.3f);  // 25 units a second: about 0.42 a frame
  EXPECT_LT(most / least, 1.3f);
  EXPECT_LT(farthest - nearest, 0.3f);
}

}  // namespace
