/*
 * Carries out the eat action from button click to end of level. Eating asks CarcassFor which
 * carcass fits the level, choice and water flag, swaps it in for the creature, then either wins at
 * once or starts a one-second routine. That routine hides the carcass, closes one kill record
 * field and wins if the whole record is closed. Both paths end in WinLevel, which sets the shared
 * GameManager flags and leaves the change of view to Success.
 */
#include "game/player/player_button.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/level/game_manager.h"
#include "game/player/player_actions.h"
#include "game/player/player_collision.h"

namespace game {

namespace {

// The action button groups the eating routines address.
constexpr size_t kAttackButtons = 0;
constexpr size_t kSecondButtons = 1;
constexpr size_t kLandButtons = 2;
constexpr size_t kWaterButtons = 3;
constexpr size_t kEatButtons = 4;

// An index outside the list or an entry whose object is gone is skipped silently, so callers need
// not check either.
void SetEntryActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index,
                    bool active) {
  if (index < 0 || static_cast<size_t>(index) >= objects.size()) return;
  if (engine::SceneObject* o = objects[static_cast<size_t>(index)].get()) o->SetActive(active);
}

void SetButtonsActive(const GameManager& game, size_t index, bool active) {
  if (index >= game.Player_Buttons.size()) return;
  if (engine::SceneObject* o = game.Player_Buttons[index].get()) o->SetActive(active);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Probing with choice 1 on land is enough, because the follow-up belongs to the level's row and
// not to the choice. Level 9 gives false here, as its row names the other routine.
bool IsEatingCarcassLevel(int level_no) {
  const auto row = CarcassFor(level_no, 1, false);
  return row && row->then == EatThen::kEatingCarcass;
}

}  // namespace

std::optional<CarcassChoice> CarcassFor(int level_no, int getcharacter, bool in_water) {
  if (!IsLevelNumber(level_no)) return std::nullopt;
  const CarcassRow& row = LevelOf(level_no).carcass;
  int index = -1;
  // Such a row keeps its single carcass in the first entry, so getcharacter may hold any value,
  // including its default 0.
  if (row.any_choice) {
    index = row.by_choice[0];
  } else if (getcharacter >= 1 && getcharacter <= 3) {
    index = row.by_choice[static_cast<size_t>(getcharacter - 1)];
  }
  // This test comes before the water override, so being in water cannot make an unoffered choice
  // valid. In level 5 the land entry 7 passes here and is then replaced by 4 in water.
  if (index < 0) return std::nullopt;
  if (in_water && row.water_index >= 0) index = row.water_index;
  return CarcassChoice{index, row.then};
}

void PlayerButton::OnStarted() {
  Player = scene().FindFirst<PlayerCollision>();
  Game = scene().FindFirst<GameManager>();
}

void PlayerButton::Eating() {
  PlayerCollision* player = Player.get();
  GameManager* game = Game.get();
  if (player == nullptr || game == nullptr || !player->isEating) return;

  const std::optional<CarcassChoice> choice =
      CarcassFor(game->level_no, getcharacter, player->isWaterTrigger);
  if (!choice) return;
  if (game->level_no == 0 && !player->isWaterTrigger) engine().log().Write("OK : ");

  // The carcass takes the creature's place.
  SetEntryActive(player->EatAnimals, choice->index, true);
  SetEntryActive(player->Animals, choice->index, false);

  // On this path the creature is only hidden, not destroyed, and the kill record is left as it
  // was.
  if (choice->then == EatThen::kLevelWon) {
    WinLevel();
    return;
  }
  const size_t slot = static_cast<size_t>(choice->index);
  if (slot < player->Animals.size()) {
    if (engine::SceneObject* creature = player->Animals[slot].get()) scene().Destroy(*creature);
  }
  // The carcass stays visible until the routine's wait is over.
  StartRoutine(choice->then == EatThen::kEatingCarcass ? EatingCarcass() : EatingCarcass1());
}

void PlayerButton::WinLevel() {
  GameManager* game = Game.get();
  if (game == nullptr) return;
  // A level that has already been lost stays lost: eating in the moment between the killing
  // bite (or the church) and the end-of-level screen must not bank a win on top of the fail.
  if (game->fail_canvas) return;
  game->NoteEnd(GameManager::EndCause::kWon);
  game->success = true;
  game->success_canvas = true;
  game->timecheck = false;
  StartRoutine(Success());
}

void PlayerButton::RestoreButtons() {
  GameManager* game = Game.get();
  PlayerCollision* player = Player.get();
  if (game == nullptr || player == nullptr) return;
  SetButtonsActive(*game, kEatButtons, false);
  // The permission comes from the scene value enemyEat or from an earlier kill, which raises
  // enemyEat1. Without either, only the eat button is changed.
  if (player->enemyEat || player->enemyEat1) {
    SetButtonsActive(*game, kAttackButtons, true);
    SetButtonsActive(*game, kSecondButtons, true);
    SetButtonsActive(*game, player->isWaterTrigger ? kWaterButtons : kLandButtons, true);
  }
}

engine::Routine PlayerButton::EatingCarcass() {
  co_await engine::Wait(1.0);
  // The references are read after the wait, since the objects may have gone during that second.
  // getcharacter is also read now, not at the click.
  GameManager* game = Game.get();
  PlayerCollision* player = Player.get();
  if (game == nullptr || player == nullptr) co_return;
  const bool hides = IsEatingCarcassLevel(game->level_no);
  if (getcharacter == 1) {
    // The lookup is dereferenced unchecked, which relies on each level that passes hides offering
    // both choices, as the table in player_actions.h states.
    if (hides)
      SetEntryActive(player->EatAnimals, CarcassFor(game->level_no, 1, false)->index, false);
    eat = 0;
  } else if (getcharacter == 2) {
    if (hides)
      SetEntryActive(player->EatAnimals, CarcassFor(game->level_no, 2, false)->index, false);
    eat1 = 1;
  } else {
    co_return;
  }
  RestoreButtons();
  // The fields start at 1 and 0 and close at 0 and 1. Choice 1 alone gives 0 and 0, so the win
  // needs both carcasses, in either order.
  if (eat == 0 && eat1 == 1) {
    WinLevel();
  } else {
    // This clears the button's own held flag; the player's permission to eat is a separate flag
    // and stays.
    isEating = false;
  }
}

engine::Routine PlayerButton::EatingCarcass1() {
  co_await engine::Wait(1.0);
  GameManager* game = Game.get();
  PlayerCollision* player = Player.get();
  if (game == nullptr || player == nullptr) co_return;
  const bool hides = game->level_no == 9;
  if (getcharacter == 1) {
    // Entries 14 to 16 are level 9's row of the carcass table and must change together with it.
    if (hides) SetEntryActive(player->EatAnimals, 14, false);
    eat = 0;
  } else if (getcharacter == 2) {
    if (hides) SetEntryActive(player->EatAnimals, 15, false);
    eat1 = 1;
  } else if (getcharacter == 3) {
    if (hides) SetEntryActive(player->EatAnimals, 16, false);
    eat2 = 0;
  } else {
    co_return;
  }
  RestoreButtons();
  // From the start values 1, 0, 1 the record must reach 0, 1, 0, so all three carcasses have to be
  // eaten.
  if (eat == 0 && eat1 == 1 && eat2 == 0) {
    WinLevel();
  } else {
    isEating = false;
  }
}

engine::Routine PlayerButton::Success() {
  co_await engine::Wait(0.5);
  GameManager* game = Game.get();
  if (game == nullptr) co_return;
  game->PutHudAway();
  // This also hides the buttons that RestoreButtons may have brought back just before the win.
  for (const engine::Ref<engine::SceneObject>& buttons : game->Player_Buttons)
    SetActive(buttons, false);
  SetActive(game->PlayerControl, false);
  SetActive(game->Minimap, false);
  SetActive(game->PlayerCam, false);
  if (PlayerCollision* player = Player.get()) SetActive(player->cameraRotate.get(), true);
}

}  // namespace game
