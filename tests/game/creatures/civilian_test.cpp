// Civilians: which run flag moves each class, the run-away point, and the church step with the
// end-of-level routine. The church is a real zone of the physics world; the rest of the level
// (controller, HUD, action buttons, turntable rig) is built by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/prefs/preference_store.h"
#include "game/creatures/civilian.h"
#include "game/level/game_manager.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "support/fake_ad_sdk.h"
#include "support/physics_rig.h"

namespace {

using engine::SceneObject;
using game::Civilian;
using game::GameManager;
using game::PlayerCollision;

constexpr const char* kHudAway[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};

// Notes the controller's end flags at the moment its object hears of a zone, right after the
// civilian's own handler (behaviours hear events in the order they were added).
class FlagProbe : public engine::Behaviour {
 public:
  GameManager* game = nullptr;
  std::vector<std::vector<bool>> seen;  // (fail, fail_canvas, timecheck) per zone entered

 protected:
  void OnZoneEntered(SceneObject& /*zone*/) override {
    seen.push_back({game->fail, game->fail_canvas, game->timecheck});
  }
};

struct CivilianKind {
  const char* name;
  Civilian& (*add)(SceneObject&);
  bool runs_on_run_fast1;
};

template <class T>
Civilian& AddAs(SceneObject& o) {
  return o.Add<T>();
}

const CivilianKind kFemale{"Civilian_Female", &AddAs<game::Civilian_Female>, true};
const CivilianKind kMale{"Civilian_Male", &AddAs<game::Civilian_Male>, false};

// A level: the controller with its HUD, five button groups, the controls, the minimap, the
// follow camera; the player's contact component with its turntable rig; the civilians of
// `civilians` at (1, 0, 2), (1, 0, -2), ...; a church zone east of them on a ground with a
// navigation mesh when `world` is set. The character (shop index 0) stands at (4, 0, 6).
class Town {
 public:
  Town(std::vector<CivilianKind> civilians, bool world) {
    game::InAppurchase::count = 0;
    GameManager::skip = 0;
    e.services().prefs = prefs.get();
    e.services().ads = &ads;
    e.registry().Register("T", [&](engine::Scene& s) {
      if (world) {
        physics_test::AddBox(s, "Ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f},
                             engine::layer::kGround);
      }
      SceneObject& gm_object = s.Create("GameManager");
      gm = &gm_object.Add<GameManager>();
      SceneObject& canvas = s.Create("Maincanvas");
      for (int i = 0; i < 4; ++i) {
        canvas.AddChild("Hud" + std::to_string(i)).Add<engine::Animator>();
      }
      gm->Maincanvas = &canvas;
      gm->camButton = &s.Create("camButton");
      gm->camButton->Add<engine::Animator>();
      gm->PlayerControl = &s.Create("PlayerControl");
      gm->Minimap = &s.Create("Minimap");
      gm->PlayerCam = &s.Create("PlayerCam");
      gm->Fail = &s.Create("Fail");
      gm->Fail->SetActive(false);
      for (int i = 0; i < 5; ++i) {
        gm->Player_Buttons.push_back(&s.Create("Player_Buttons" + std::to_string(i)));
      }
      character = &s.Create("Player");
      character->set_tag("Player");
      character->set_position({4.0f, 0.0f, 6.0f});
      playercol = &character->Add<PlayerCollision>();
      gm->Player = {character};
      rig = &s.Create("CameraRotate");
      rig->SetActive(false);
      playercol->cameraRotate = rig;

      church = &s.Create("Church");
      church->set_tag("Church");
      church->set_position({12.0f, 1.0f, 0.0f});
      auto& zone = church->Add<engine::BoxCollider>();
      zone.size = {4.0f, 4.0f, 30.0f};
      zone.is_zone = true;
      zone.layer = engine::layer::kZone;
      meadow = &s.Create("Meadow");
      meadow->set_tag("AnimalRunFast");

      for (size_t i = 0; i < civilians.size(); ++i) {
        SceneObject& person = s.Create(std::string(civilians[i].name) + std::to_string(i));
        person.set_position({1.0f, 0.0f, i == 0 ? 2.0f : -2.0f * static_cast<float>(i)});
        auto& body = person.Add<engine::CapsuleCollider>();
        body.center = {0.0f, 1.0f, 0.0f};
        body.layer = engine::layer::kCreature;
        body.follow_object = true;
        person.AddChild("Model").Add<engine::Animator>();
        agents.push_back(&person.Add<engine::NavAgent>());
        Civilian& c = civilians[i].add(person);
        c.Player = {character};
        people.push_back(&c);
        auto& probe = person.Add<FlagProbe>();
        probe.game = gm;
        probes.push_back(&probe);
      }
      if (world) s.System<engine::NavigationSystem>().Build();
    });
    e.LoadNow("T");
    // Past the controller's instruction routine (it hides the HUD at 0.2 s, shows the panel
    // at 2 s); then play has begun: the HUD, the controls and every action button group are up.
    Frames(105);
    for (const engine::Ref<SceneObject>& o :
         {gm->Maincanvas, gm->PlayerControl, gm->Minimap, gm->PlayerCam, gm->camButton}) {
      o->SetActive(true);
    }
    for (const auto& b : gm->Player_Buttons) b->SetActive(true);
    gm->timecheck = true;
  }
  ~Town() { e.UnloadScene(); }

  void Frames(int n, double step = 0.02) {
    for (int i = 0; i < n; ++i) e.RunFrame(step);
  }
  std::vector<bool> ButtonsShown() const {
    std::vector<bool> shown;
    for (const auto& b : gm->Player_Buttons) shown.push_back(b->active_self());
    return shown;
  }
  bool HudPutAway() const {
    for (size_t i = 0; i < 4; ++i) {
      if (gm->Maincanvas->child(i)->Get<engine::Animator>()->current_state() != kHudAway[i]) {
        return false;
      }
    }
    return gm->camButton->Get<engine::Animator>()->current_state() == "Cam1";
  }
  bool EverythingStillUp() const {
    return !HudPutAway() && ButtonsShown() == std::vector<bool>(5, true) &&
           gm->PlayerControl->active_self() && gm->Minimap->active_self() &&
           gm->PlayerCam->active_self() && !rig->active_self();
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads;
  engine::Engine e;
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::OpenInMemory();
  GameManager* gm = nullptr;
  PlayerCollision* playercol = nullptr;
  SceneObject* character = nullptr;
  SceneObject* rig = nullptr;
  SceneObject* church = nullptr;
  SceneObject* meadow = nullptr;
  std::vector<Civilian*> people;
  std::vector<engine::NavAgent*> agents;
  std::vector<FlagProbe*> probes;
};

// --- Running away ----------------------------------------------------------------------------

TEST(Civilian, EachClassRunsOnlyOnItsOwnFlag) {
  for (const CivilianKind& kind : {kFemale, kMale}) {
    for (bool run_fast : {false, true}) {
      for (bool run_fast1 : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + (run_fast ? " isRunFast" : "") +
                     (run_fast1 ? " isRunFast1" : ""));
        Town t({kind}, false);
        t.playercol->isRunFast = run_fast;
        t.playercol->isRunFast1 = run_fast1;
        t.Frames(2);
        const bool runs = kind.runs_on_run_fast1 ? run_fast1 : run_fast;
        EXPECT_EQ(t.agents[0]->has_destination(), runs);
        // At (1, 0, 2) from the character at (4, 0, 6): the point beyond, as far again.
        if (runs) {
          EXPECT_EQ(t.agents[0]->destination(), glm::vec3(-2.0f, 0.0f, -2.0f));
        }
        EXPECT_EQ(t.people[0]->run_flag(), kind.runs_on_run_fast1 ? &PlayerCollision::isRunFast1
                                                                  : &PlayerCollision::isRunFast);
      }
    }
  }
}

TEST(Civilian, SetUpFindsItsPartsAndWritesNoPose) {
  Town t({kMale}, false);
  Civilian& c = *t.people[0];
  EXPECT_EQ(c.playercol.get(), t.playercol);
  EXPECT_EQ(c.Game.get(), t.gm);
  EXPECT_EQ(c._agent.get(), t.agents[0]);
  ASSERT_NE(c.m_animator.get(), nullptr);
  EXPECT_TRUE(c.m_animator->bools().empty());
  EXPECT_EQ(c.EnemyDistanceRun, 24.0f);
  EXPECT_EQ(t.e.scene()->FindFirst<game::Civilian_Male>(), &c);
  EXPECT_EQ(t.e.scene()->FindFirst<game::Civilian_Female>(), nullptr);
}

TEST(Civilian, RenewsItsDestinationAndKeepsTheLastWhenTheFlagFalls) {
  Town t({kMale}, false);
  t.playercol->isRunFast = true;
  t.Frames(1);
  t.character->set_position({1.0f, 0.0f, 5.0f});
  t.Frames(1);
  EXPECT_EQ(t.agents[0]->destination(), glm::vec3(1.0f, 0.0f, -1.0f));
  t.playercol->isRunFast = false;  // the player's first kill
  t.character->set_position({-9.0f, 0.0f, 0.0f});
  t.Frames(3);
  EXPECT_EQ(t.agents[0]->destination(), glm::vec3(1.0f, 0.0f, -1.0f));
}

// --- The church ------------------------------------------------------------------------------

TEST(Church, AVolumeWithAnyOtherTagChangesNothing) {
  Town t({kFemale}, false);
  SceneObject& person = t.people[0]->object();
  person.SendZoneEntered(*t.meadow);
  t.Frames(50);
  EXPECT_FALSE(t.gm->fail_canvas);
  EXPECT_TRUE(t.gm->timecheck);
  EXPECT_TRUE(t.EverythingStillUp());
  EXPECT_EQ(GameManager::skip, 0);
}

// The end-of-level routine hides the eat group while the player may eat, otherwise the attack
// and movement groups with the swim group in water or the walk group on land.
TEST(Church, TheEndOfLevelRoutineHidesTheButtonsThatAreUp) {
  struct Case {
    bool eating, water;
    std::vector<bool> shown;  // groups 0..4 afterwards
  };
  const Case cases[] = {
      {false, false, {false, false, false, true, true}},
      {false, true, {false, false, true, false, true}},
      {true, false, {true, true, true, true, false}},
      {true, true, {true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eating ? "eating" : "not eating") + (c.water ? ", water" : ""));
    Town t({kMale}, false);
    t.playercol->isEating = c.eating;
    t.playercol->isWaterTrigger = c.water;
    t.people[0]->object().SendZoneEntered(*t.church);
    t.Frames(25);  // 0.5 s
    EXPECT_EQ(t.ButtonsShown(), c.shown);
    EXPECT_TRUE(t.HudPutAway());
    EXPECT_TRUE(t.rig->active_self());
  }
}

TEST(Church, ACivilianRunningIntoTheChurchFailsTheLevelInThatStep) {
  Town t({kMale}, true);
  ASSERT_TRUE(t.e.scene()->System<engine::NavigationSystem>().built());
  t.character->set_position({-4.0f, 0.0f, 2.0f});
  t.playercol->isRunFast = true;
  FlagProbe& probe = *t.probes[0];
  int frames = 0;
  while (probe.seen.empty() && frames < 50 * 6) {
    t.Frames(1);
    ++frames;
  }
  ASSERT_EQ(probe.seen.size(), 1u) << "never reached the church";
  // In the step the civilian entered: fail requested, recorded, and the countdown stopped.
  EXPECT_EQ(probe.seen[0], (std::vector<bool>{true, true, false}));
  EXPECT_LT(t.people[0]->object().position().x, 11.0f) << "entered at the church's west side";
  EXPECT_EQ(GameManager::skip, 1) << "the controller took the failure in the same frame";
  EXPECT_FALSE(t.gm->fail);
  EXPECT_TRUE(t.EverythingStillUp());

  // 0.5 s later the HUD is put away and the turntable rig of the player is shown.
  t.Frames(24);
  EXPECT_TRUE(t.EverythingStillUp());
  t.Frames(1);
  EXPECT_TRUE(t.HudPutAway());
  EXPECT_EQ(t.ButtonsShown(), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_FALSE(t.gm->PlayerControl->active_self());
  EXPECT_FALSE(t.gm->Minimap->active_self());
  EXPECT_FALSE(t.gm->PlayerCam->active_self());
  EXPECT_TRUE(t.rig->active_self());
  // 1 s after the failure the controller opens the fail panel.
  t.Frames(25);
  EXPECT_TRUE(t.gm->Fail->active_self());
  // The civilian keeps running its steps.
  EXPECT_TRUE(t.agents[0]->has_destination());
}

TEST(Church, TwoCiviliansReachingItFailTheLevelOnce) {
  Town t({kMale, kFemale}, true);
  // Off the line between them, so that they arrive in different frames.
  t.character->set_position({-4.0f, 0.0f, 1.0f});
  t.playercol->isRunFast = true;
  t.playercol->isRunFast1 = true;
  for (int frame = 0; frame < 50 * 6; ++frame) {
    t.Frames(1);
    if (!t.probes[0]->seen.empty() && !t.probes[1]->seen.empty()) break;
  }
  ASSERT_EQ(t.probes[0]->seen.size(), 1u);
  ASSERT_EQ(t.probes[1]->seen.size(), 1u);
  EXPECT_EQ(t.probes[0]->seen[0], (std::vector<bool>{true, true, false}));
  // The second arrival raises no second request.
  EXPECT_EQ(t.probes[1]->seen[0], (std::vector<bool>{false, true, false}));
  t.Frames(60);
  // One failure counted, one fail panel; both end-of-level routines ran to the same screen.
  EXPECT_EQ(GameManager::skip, 1);
  EXPECT_TRUE(t.gm->Fail->active_self());
  EXPECT_TRUE(t.HudPutAway());
  EXPECT_EQ(t.ButtonsShown(), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_TRUE(t.rig->active_self());
}

TEST(Church, ReachingItAfterTheLevelWasWonRaisesNoFailure) {
  Town t({kMale}, false);
  t.gm->success = true;
  t.gm->success_canvas = true;
  t.gm->timecheck = false;
  t.Frames(1);
  t.people[0]->object().SendZoneEntered(*t.church);
  EXPECT_FALSE(t.gm->fail);
  EXPECT_FALSE(t.gm->fail_canvas);
  t.Frames(60);
  EXPECT_FALSE(t.gm->Fail->active_self());
  EXPECT_EQ(GameManager::skip, 0);
}

TEST(Church, ASecondArrivalDoesNotCountASecondFailure) {
  // Two failures already counted: the first arrival opens the skip offer; a second one in a
  // later frame must not count again and open the fail panel on top of it.
  Town t({kMale, kFemale}, false);
  GameManager::skip = 2;
  t.gm->Skip = &t.e.scene()->Create("Skip");
  t.gm->Skip->SetActive(false);
  t.people[0]->object().SendZoneEntered(*t.church);
  t.Frames(1);
  t.people[1]->object().SendZoneEntered(*t.church);
  t.Frames(60);
  EXPECT_EQ(GameManager::skip, 0);
  EXPECT_TRUE(t.gm->Skip->active_self());
  EXPECT_FALSE(t.gm->Fail->active_self());
}

}  // namespace
