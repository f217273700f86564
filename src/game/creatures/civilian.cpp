#include "game/creatures/civilian.h"

#include <string_view>

#include "engine/core/scene.h"
#include "engine/core/shared_lookups.h"
#include "game/creatures/grazer_collision.h"
#include "game/level/game_manager.h"

namespace game {

namespace {

constexpr std::string_view kChurchTag = "Church";

// The action button groups the end-of-level routine hides.
constexpr size_t kAttackButtons = 0;
constexpr size_t kSecondButtons = 1;
constexpr size_t kLandButtons = 2;
constexpr size_t kWaterButtons = 3;
constexpr size_t kEatButtons = 4;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void HideButtons(const GameManager& game, size_t index) {
  if (index < game.Player_Buttons.size()) SetActive(game.Player_Buttons[index], false);
}

}  // namespace

void Civilian::OnStarted() {
  m_animator = grazing::OwnAnimator(object());
  _agent = object().Get<engine::NavAgent>();
  auto& shared = scene().System<engine::SharedLookups>();
  playercol = shared.First<PlayerCollision>();
  Game = shared.First<GameManager>();
}

void Civilian::OnFrame() {
  const PlayerCollision* player = playercol.get();
  if (player == nullptr || !(player->*run_flag_)) return;
  engine::NavAgent* agent = _agent.get();
  const engine::SceneObject* character = grazing::SelectedCharacter(Player);
  if (agent == nullptr || character == nullptr) return;
  if (!grazing::WithinFright(object().position(), character->position(), EnemyDistanceRun)) return;
  agent->set_destination(grazing::RunAwayDestination(object().position(), character->position()));
}

void Civilian::OnZoneEntered(engine::SceneObject& zone) {
  if (zone.tag() != kChurchTag) return;
  GameManager* game = Game.get();
  if (game == nullptr) return;
  // The first civilian to reach a church ends the level. A later arrival, or one after the
  // level was won, lost or timed out, raises no second request: the controller would count
  // the same run as a second failure (and could open the skip offer over the fail panel, or
  // the fail panel over the success panel). Its end-of-level routine still runs and hides the
  // same objects again.
  if (!game->fail_canvas && !game->success_canvas) {
    game->NoteEnd(GameManager::EndCause::kChurch);
    game->fail = true;
    game->fail_canvas = true;
    game->timecheck = false;
  }
  StartRoutine(Success());
}

engine::Routine Civilian::Success() {
  co_await engine::Wait(0.5);
  GameManager* game = Game.get();
  if (game == nullptr) co_return;
  game->PutHudAway();
  const PlayerCollision* player = playercol.get();
  const bool eating = player != nullptr && player->isEating;
  const bool in_water = player != nullptr && player->isWaterTrigger;
  if (eating) {
    HideButtons(*game, kEatButtons);
  } else {
    HideButtons(*game, kAttackButtons);
    HideButtons(*game, kSecondButtons);
    HideButtons(*game, in_water ? kWaterButtons : kLandButtons);
  }
  SetActive(game->PlayerControl, false);
  SetActive(game->Minimap, false);
  SetActive(game->PlayerCam, false);
  if (player != nullptr) SetActive(player->cameraRotate.get(), true);
}

}  // namespace game
