// The eat action of PlayerButton on a level built by hand: the carcass table of every level
// (the cases that do nothing included), the carcass routines with their timing, the kill
// record they write and their win test, and the hand-over to the turntable view.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "game/level/game_manager.h"
#include "game/player/player_actions.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "support/fake_ad_sdk.h"

namespace {

using engine::SceneObject;
using game::CarcassChoice;
using game::EatThen;
using game::GameManager;
using game::PlayerButton;
using game::PlayerCollision;

constexpr int kCarcasses = 17;
constexpr double kFrame = 0.05;

// --- The carcass table ------------------------------------------------------------------------

// The table as the game's design gives it, written out cell by cell: for each level the index
// for choices 1, 2 and 3 (-1: no entry), and the index in water where it differs.
struct LevelRow {
  int level;
  int choice1, choice2, choice3;
  bool any_choice;  // the choice plays no part (0 and other values included)
  int in_water;     // index in water, or -1 for the same as on land
  EatThen then;
};

const LevelRow kRows[] = {
    {0, 0, 0, 0, true, -1, EatThen::kLevelWon},
    {1, 1, 1, 1, true, -1, EatThen::kLevelWon},
    {2, 2, 2, 2, true, -1, EatThen::kLevelWon},
    {3, 3, 4, -1, false, -1, EatThen::kEatingCarcass},
    {4, 5, 6, -1, false, -1, EatThen::kEatingCarcass},
    {5, 7, 7, 7, true, 4, EatThen::kLevelWon},
    {6, 8, 9, -1, false, -1, EatThen::kEatingCarcass},
    {7, 10, 11, -1, false, -1, EatThen::kEatingCarcass},
    {8, 12, 13, -1, false, -1, EatThen::kEatingCarcass},
    {9, 14, 15, 16, false, -1, EatThen::kEatingCarcass1},
};

const int kChoices[] = {-1, 0, 1, 2, 3, 4, 7};

std::optional<CarcassChoice> Expected(int level, int choice, bool water) {
  for (const LevelRow& r : kRows) {
    if (r.level != level) continue;
    int index = -1;
    if (r.any_choice) {
      index = r.choice1;
    } else if (choice == 1) {
      index = r.choice1;
    } else if (choice == 2) {
      index = r.choice2;
    } else if (choice == 3) {
      index = r.choice3;
    }
    if (index < 0) return std::nullopt;
    if (water && r.in_water >= 0) index = r.in_water;
    return CarcassChoice{index, r.then};
  }
  return std::nullopt;
}

TEST(CarcassTable, EveryLevelChoiceAndWaterCell) {
  int entries = 0;
  for (int level = -2; level <= 11; ++level) {
    for (int choice : kChoices) {
      for (bool water : {false, true}) {
        const auto got = game::CarcassFor(level, choice, water);
        EXPECT_EQ(got, Expected(level, choice, water))
            << "level " << level << " choice " << choice << " water " << water;
        entries += got ? 1 : 0;
      }
    }
  }
  // Levels 0, 1, 2, 5: every choice; 3, 4, 6, 7, 8: two choices; 9: three; twice (water).
  EXPECT_EQ(entries, 2 * (4 * 7 + 5 * 2 + 3));
  EXPECT_EQ(game::CarcassFor(5, 0, true), (CarcassChoice{4, EatThen::kLevelWon}));
  EXPECT_EQ(game::CarcassFor(5, 2, false), (CarcassChoice{7, EatThen::kLevelWon}));
  EXPECT_EQ(game::CarcassFor(3, 3, false), std::nullopt);
  EXPECT_EQ(game::CarcassFor(9, 3, true), (CarcassChoice{16, EatThen::kEatingCarcass1}));
}

// --- A level built by hand -------------------------------------------------------------------

constexpr const char* kHudAway[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};

// Public, so that the table-driven tests can build a fresh level for each case.
class Level : public ::testing::Test {
 public:
  void SetUp() override {
    game::InAppurchase::count = 0;
    GameManager::skip = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.registry().Register("T", [this](engine::Scene& s) { Build(s); });
    ASSERT_TRUE(e_.LoadNow("T"));
    // Past the controller's instruction routine (it hides the HUD at 0.2 s, shows the panel
    // at 2 s); then play has begun: the HUD, the controls and every action button group are up.
    Frames(41);
    for (const engine::Ref<SceneObject>& o :
         {gm_->Maincanvas, gm_->PlayerControl, gm_->Minimap, gm_->PlayerCam, gm_->camButton}) {
      o->SetActive(true);
    }
    for (const auto& b : gm_->Player_Buttons) b->SetActive(true);
    gm_->timecheck = true;
  }
  void TearDown() override { e_.UnloadScene(); }

  void Build(engine::Scene& s) {
    SceneObject& gm_object = s.Create("GameManager");
    gm_ = &gm_object.Add<GameManager>();
    SceneObject& canvas = s.Create("Maincanvas");
    for (int i = 0; i < 4; ++i) canvas.AddChild("Hud" + std::to_string(i)).Add<engine::Animator>();
    gm_->Maincanvas = &canvas;
    gm_->camButton = &s.Create("camButton");
    gm_->camButton->Add<engine::Animator>();
    gm_->PlayerControl = &s.Create("PlayerControl");
    gm_->Minimap = &s.Create("Minimap");
    gm_->PlayerCam = &s.Create("PlayerCam");
    for (int i = 0; i < 5; ++i) {
      gm_->Player_Buttons.push_back(&s.Create("Player_Buttons" + std::to_string(i)));
    }

    SceneObject& player = s.Create("Player");
    player.set_tag("Player");
    player_ = &player.Add<PlayerCollision>();
    gm_->Player = {&player};
    for (int i = 0; i < kCarcasses; ++i) {
      player_->Animals.push_back(&s.Create("Animal" + std::to_string(i)));
      SceneObject& carcass = s.Create("Carcass" + std::to_string(i));
      carcass.SetActive(false);
      player_->EatAnimals.push_back(&carcass);
    }
    SceneObject& rig = s.Create("CameraRotate");
    rig.SetActive(false);
    player_->cameraRotate = &rig;
    player_->isEating = true;

    button_ = &s.Create("PlayerButton").Add<PlayerButton>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(kFrame);
  }
  SceneObject* Find(const std::string& name) { return e_.scene()->Find(name); }
  bool Active(const std::string& name) { return Find(name) != nullptr; }
  bool CarcassShown(int i) { return player_->EatAnimals[static_cast<size_t>(i)]->active_self(); }
  bool AnimalShown(int i) {
    SceneObject* o = player_->Animals[static_cast<size_t>(i)].get();
    return o != nullptr && o->active_self();
  }
  std::vector<bool> ButtonsShown() const {
    std::vector<bool> shown;
    for (const auto& b : gm_->Player_Buttons) shown.push_back(b->active_self());
    return shown;
  }
  std::vector<int> Record() const {
    return {button_->eat, button_->eat1, button_->eat2, button_->eat3, button_->eat4};
  }
  bool HudPutAway() const {
    for (int i = 0; i < 4; ++i) {
      if (gm_->Maincanvas->child(static_cast<size_t>(i))
              ->Get<engine::Animator>()
              ->current_state() != kHudAway[i]) {
        return false;
      }
    }
    return gm_->camButton->Get<engine::Animator>()->current_state() == "Cam1";
  }
  // The level's end flags as (success_canvas, fail_canvas, timecheck).
  std::vector<bool> EndFlags() const {
    return {gm_->success_canvas, gm_->fail_canvas, gm_->timecheck};
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  GameManager* gm_ = nullptr;
  PlayerCollision* player_ = nullptr;
  PlayerButton* button_ = nullptr;
};

TEST_F(Level, SetUpFindsThePlayerAndTheController) {
  EXPECT_EQ(button_->Player.get(), player_);
  EXPECT_EQ(button_->Game.get(), gm_);
}

TEST_F(Level, EatingWhileThePlayerMayNotEatChangesNothing) {
  player_->isEating = false;
  gm_->level_no = 0;
  button_->getcharacter = 1;
  button_->Eating();
  Frames(40);
  for (int i = 0; i < kCarcasses; ++i) {
    EXPECT_FALSE(CarcassShown(i)) << i;
    EXPECT_TRUE(AnimalShown(i)) << i;
  }
  EXPECT_EQ(EndFlags(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(e_.log().lines().empty());
}

// Every cell of the table through the eat action itself, in a fresh level each.
TEST(EatAction, EveryLevelChoiceAndWater) {
  for (int level = -1; level <= 10; ++level) {
    for (int choice : {0, 1, 2, 3, 4}) {
      for (bool water : {false, true}) {
        SCOPED_TRACE("level " + std::to_string(level) + " choice " + std::to_string(choice) +
                     (water ? " in water" : " on land"));
        struct Rig : Level {
          void TestBody() override {}
        } rig;
        rig.SetUp();
        rig.gm_->level_no = level;
        rig.button_->getcharacter = choice;
        rig.player_->isWaterTrigger = water;
        rig.button_->Eating();
        const auto expected = Expected(level, choice, water);
        for (int i = 0; i < kCarcasses; ++i) {
          const bool eaten = expected && expected->index == i;
          EXPECT_EQ(rig.CarcassShown(i), eaten) << "carcass " << i;
          EXPECT_EQ(rig.AnimalShown(i), !eaten) << "animal " << i;
        }
        const bool won = expected && expected->then == EatThen::kLevelWon;
        EXPECT_EQ(rig.gm_->success, won);
        EXPECT_EQ(rig.EndFlags(), (std::vector<bool>{won, false, !won}));
        const bool logs = expected && level == 0 && !water;
        EXPECT_EQ(rig.e_.log().lines(),
                  logs ? std::vector<std::string>{"OK : "} : std::vector<std::string>{});
        rig.Frames(1);
        // The creature of a carcass routine level is removed at the end of the frame; in the
        // levels won at once it is only hidden.
        const bool removed = expected && !won;
        if (expected) {
          EXPECT_EQ(rig.player_->Animals[static_cast<size_t>(expected->index)].get() == nullptr,
                    removed);
        }
        rig.TearDown();
      }
    }
  }
}

TEST_F(Level, AWinByEatingHandsOverToTheTurntableViewHalfASecondLater) {
  gm_->level_no = 2;
  button_->Eating();
  EXPECT_EQ(EndFlags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Record(), (std::vector<int>{1, 0, 1, 0, 1})) << "no creature was killed";
  Frames(9);  // 0.45 s
  EXPECT_FALSE(HudPutAway());
  EXPECT_FALSE(player_->cameraRotate->active_self());
  EXPECT_EQ(ButtonsShown(), std::vector<bool>(5, true));
  Frames(1);  // 0.5 s
  EXPECT_TRUE(HudPutAway());
  EXPECT_EQ(ButtonsShown(), std::vector<bool>(5, false));
  EXPECT_FALSE(gm_->PlayerControl->active_self());
  EXPECT_FALSE(gm_->Minimap->active_self());
  EXPECT_FALSE(gm_->PlayerCam->active_self());
  EXPECT_TRUE(player_->cameraRotate->active_self());
  // The controller opens the success panel and banks the coins once.
  Frames(20);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 600);
}

TEST_F(Level, EatingAfterTheLevelWasLostDoesNotWinIt) {
  gm_->level_no = 0;
  gm_->fail = true;
  gm_->fail_canvas = true;
  gm_->timecheck = false;
  Frames(1);
  button_->Eating();
  EXPECT_TRUE(CarcassShown(0));
  EXPECT_FALSE(gm_->success);
  EXPECT_FALSE(gm_->success_canvas);
  Frames(40);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 0);
  EXPECT_FALSE(player_->cameraRotate->active_self());
}

// --- The carcass routines --------------------------------------------------------------------

struct CarcassCase {
  int level;
  int choice;
  int carcass;              // shown at once, hidden 1 s later
  std::vector<int> record;  // the kill record after the routine, from a fresh record
};

TEST(CarcassRoutine, HidesTheCarcassAndWritesTheRecordOneSecondLater) {
  const CarcassCase cases[] = {
      {3, 1, 3, {0, 0, 1, 0, 1}},  {3, 2, 4, {1, 1, 1, 0, 1}},  {4, 1, 5, {0, 0, 1, 0, 1}},
      {4, 2, 6, {1, 1, 1, 0, 1}},  {6, 1, 8, {0, 0, 1, 0, 1}},  {6, 2, 9, {1, 1, 1, 0, 1}},
      {7, 1, 10, {0, 0, 1, 0, 1}}, {7, 2, 11, {1, 1, 1, 0, 1}}, {8, 1, 12, {0, 0, 1, 0, 1}},
      {8, 2, 13, {1, 1, 1, 0, 1}}, {9, 1, 14, {0, 0, 1, 0, 1}}, {9, 2, 15, {1, 1, 1, 0, 1}},
      {9, 3, 16, {1, 0, 0, 0, 1}},
  };
  for (const CarcassCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " choice " + std::to_string(c.choice));
    struct Rig : Level {
      void TestBody() override {}
    } rig;
    rig.SetUp();
    rig.gm_->level_no = c.level;
    rig.button_->getcharacter = c.choice;
    rig.button_->isEating = true;  // the eat button is held
    rig.button_->Eating();
    rig.Frames(19);  // 0.95 s
    EXPECT_TRUE(rig.CarcassShown(c.carcass));
    EXPECT_EQ(rig.Record(), (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(rig.ButtonsShown(), std::vector<bool>(5, true));
    rig.Frames(1);  // 1 s
    EXPECT_FALSE(rig.CarcassShown(c.carcass));
    EXPECT_EQ(rig.Record(), c.record);
    EXPECT_FALSE(rig.ButtonsShown()[4]) << "the eat buttons go";
    EXPECT_FALSE(rig.button_->isEating) << "one eaten carcass does not win";
    EXPECT_EQ(rig.EndFlags(), (std::vector<bool>{false, false, true}));
    rig.TearDown();
  }
}

// Steps 2 and 3: the eat buttons go; the attack and movement buttons come back after a kill
// (enemyEat1) or where the scene allows it (enemyEat), the swim group in water, the walk group
// on land.
TEST(CarcassRoutine, BringsTheButtonsBackAfterAKill) {
  struct Case {
    bool enemy_eat, enemy_eat1, water;
    std::vector<bool> shown;  // groups 0..4 after the routine, all hidden before
  };
  const Case cases[] = {
      {false, false, false, {false, false, false, false, false}},
      {false, false, true, {false, false, false, false, false}},
      {true, false, false, {true, true, true, false, false}},
      {false, true, false, {true, true, true, false, false}},
      {false, true, true, {true, true, false, true, false}},
      {true, true, true, {true, true, false, true, false}},
  };
  for (int level : {3, 9}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("level " + std::to_string(level) + " enemyEat " + std::to_string(c.enemy_eat) +
                   " enemyEat1 " + std::to_string(c.enemy_eat1) + " water " +
                   std::to_string(c.water));
      struct Rig : Level {
        void TestBody() override {}
      } rig;
      rig.SetUp();
      for (const auto& b : rig.gm_->Player_Buttons) b->SetActive(false);
      rig.gm_->level_no = level;
      rig.button_->getcharacter = 1;
      rig.player_->enemyEat = c.enemy_eat;
      rig.player_->enemyEat1 = c.enemy_eat1;
      rig.player_->isWaterTrigger = c.water;
      rig.button_->Eating();
      rig.Frames(20);
      EXPECT_EQ(rig.ButtonsShown(), c.shown);
      rig.TearDown();
    }
  }
}

TEST_F(Level, Level3WithChoice1WinsOnlyOnceTheOtherRecordFieldIsDone) {
  gm_->level_no = 3;
  button_->getcharacter = 1;
  player_->enemyEat1 = true;
  button_->Eating();
  EXPECT_TRUE(CarcassShown(3));
  Frames(1);
  EXPECT_EQ(player_->Animals[3].get(), nullptr) << "creature 3 is removed";
  Frames(19);
  EXPECT_FALSE(CarcassShown(3));
  EXPECT_EQ(button_->eat, 0);
  EXPECT_EQ(EndFlags(), (std::vector<bool>{false, false, true})) << "eat1 is still open";

  // Eating the other carcass closes eat1 and wins 1 s later, with its hand-over 0.5 s after.
  button_->getcharacter = 2;
  button_->Eating();
  Frames(19);
  EXPECT_EQ(EndFlags(), (std::vector<bool>{false, false, true}));
  Frames(1);
  EXPECT_EQ(Record(), (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_EQ(EndFlags(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(player_->cameraRotate->active_self());
  Frames(10);
  EXPECT_TRUE(player_->cameraRotate->active_self());
  EXPECT_TRUE(HudPutAway());
  EXPECT_EQ(ButtonsShown(), std::vector<bool>(5, false));
}

TEST_F(Level, TheWinTestsReadTheRecordFieldsTheRoutineLooksAt) {
  // EatingCarcass wins on eat and eat1 alone, whatever the kill routines did to the others.
  gm_->level_no = 4;
  button_->getcharacter = 2;
  button_->eat = 0;  // "Enemy" was killed earlier
  button_->Eating();
  Frames(20);
  EXPECT_EQ(EndFlags(), (std::vector<bool>{true, false, false}));
}

TEST_F(Level, Level9WinsByEatingOnlyWithAllThreeCarcassRecordsDone) {
  gm_->level_no = 9;
  int wins_before = 0;
  for (int choice : {3, 1, 2}) {
    button_->getcharacter = choice;
    button_->Eating();
    Frames(20);
    wins_before += gm_->success_canvas ? 1 : 0;
    if (choice != 2) {
      EXPECT_FALSE(gm_->success_canvas) << "after choice " << choice;
    }
  }
  EXPECT_EQ(Record(), (std::vector<int>{0, 1, 0, 0, 1}));
  EXPECT_EQ(EndFlags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(wins_before, 1);
}

TEST_F(Level, ACarcassRoutineWhoseChoiceChangedStopsBeforeTheButtons) {
  gm_->level_no = 6;
  button_->getcharacter = 1;
  button_->isEating = true;
  player_->enemyEat1 = true;
  button_->Eating();
  button_->getcharacter = 0;  // the scene changes its mind during the wait
  Frames(20);
  EXPECT_TRUE(CarcassShown(8));
  EXPECT_EQ(Record(), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(ButtonsShown(), std::vector<bool>(5, true));
  EXPECT_TRUE(button_->isEating);
}

// --- GetCharacter ----------------------------------------------------------------------------

TEST(GetCharacter, EachPublishesItsChoiceUnderEatingWhenItStarts) {
  auto prefs = engine::PreferenceStore::OpenInMemory();
  engine::Engine e;
  e.services().prefs = prefs.get();
  game::EatingChoice* choices[3] = {};
  SceneObject* later_object = nullptr;
  e.registry().Register("T", [&](engine::Scene& s) {
    choices[0] = &s.Create("A").Add<game::GetCharacter>();
    choices[0]->getcharacter = 2;
    choices[1] = &s.Create("B").Add<game::GetCharacter1>();
    choices[1]->getcharacter = 3;
    SceneObject& later = s.Create("C");
    choices[2] = &later.Add<game::GetCharacter2>();
    choices[2]->getcharacter = 1;
    later.SetActive(false);
    later_object = &later;
  });
  ASSERT_TRUE(e.LoadNow("T"));
  EXPECT_FALSE(prefs->HasKey("Eating")) << "written when the component starts";
  e.RunFrame(kFrame);
  EXPECT_EQ(prefs->GetInt("Eating"), 3) << "the one that started last";
  choices[1]->Eating_Character();
  EXPECT_EQ(prefs->GetInt("Eating"), 3);
  later_object->SetActive(true);
  e.RunFrame(kFrame);
  EXPECT_EQ(prefs->GetInt("Eating"), 1);
  // A lookup by class finds only that class.
  EXPECT_EQ(e.scene()->FindFirst<game::GetCharacter>(), choices[0]);
  EXPECT_EQ(e.scene()->FindFirst<game::GetCharacter2>(), choices[2]);
}

}  // namespace
