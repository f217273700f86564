// PlayerCollision's contact handling: hits by the level's share, the kill, the carcass, hit-flag
// and marker routines per tag, the win test and the hand-over to the turntable camera.
#include "game/player/player_contact.h"

#include "engine/core/invariant.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creatures.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_state.h"

namespace game {

namespace {

// Counted from the first accepted tagged contact, whether or not it did damage.
constexpr double kCooldown = 0.5;         // seconds between hits
constexpr double kHitFlagSeconds = 0.5;   // the creature runs away this long after a hit
// With the waits below, a last kill at 0 s declares the win at 1 s, shows the turntable at 1.5 s
// and drops the marker at 4 s.
constexpr double kCarcassSeconds = 1.0;   // from the kill to the carcass step
constexpr double kMarkerSeconds = 3.0;    // from the carcass step to the marker's removal
constexpr double kHandOverSeconds = 0.5;  // from the win to the turntable view

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The named routines of each tag, "Enemy" first.
using RoutineOf = engine::Routine (PlayerCollision::*)();
// In this table and the two after it, entry k belongs to tag k, the index ContactTagIndex returns.
// Reordering one would run another creature's routine.
constexpr RoutineOf kHitFlagRoutines[kContactTags] = {
    &PlayerCollision::PlayerHit, &PlayerCollision::PlayerHit1, &PlayerCollision::PlayerHit2,
    &PlayerCollision::PlayerHit3, &PlayerCollision::PlayerHit4};
constexpr RoutineOf kKillRoutines[kContactTags] = {
    &PlayerCollision::BoxIsTigger, &PlayerCollision::BoxIsTigger1, &PlayerCollision::BoxIsTigger2,
    &PlayerCollision::BoxIsTigger3, &PlayerCollision::BoxIsTigger4};
constexpr RoutineOf kMarkerRoutines[kContactTags] = {
    &PlayerCollision::Destroy1, &PlayerCollision::Destroy2, &PlayerCollision::Destroy3,
    &PlayerCollision::Destroy4, &PlayerCollision::Destroy5};

}  // namespace

std::string_view HuntedFieldClass(HuntedField field) {
  return NamesOf(field).class_name;
}

HuntedCreature* CreatureInField(const PlayerCollision& p, HuntedField field) {
  switch (field) {
    case HuntedField::kNone:
      return nullptr;
#define SCARNFOLD_FIELD_CASE(Field, Class) \
  case HuntedField::k##Field:              \
    return p.Field.get();
      SCARNFOLD_TARGET_CREATURES(SCARNFOLD_FIELD_CASE)
#undef SCARNFOLD_FIELD_CASE
  }
  return nullptr;
}

void RemoveMinimapMarker(engine::SceneObject& creature) {
  engine::Scene* scene = creature.scene();
  if (scene == nullptr) return;
  // The minimap may be hidden by then (the win hands the screen to the turntable view first).
  for (engine::MinimapOverlay* overlay : scene->FindAll<engine::MinimapOverlay>(true)) {
    overlay->RemoveMarkersOf(&creature);
  }
}

// --- Set-up ---------------------------------------------------------------------------------

void PlayerCollision::OnStarted() {
  const engine::Scene& s = scene();
  Game = s.FindFirst<GameManager>();
  PlayButton = s.FindFirst<PlayerButton>();
#define SCARNFOLD_FIND_FIELD(Field, Class) Field = s.FindFirst<Class>();
  SCARNFOLD_TARGET_CREATURES(SCARNFOLD_FIND_FIELD)
#undef SCARNFOLD_FIND_FIELD
}

// Without a GameManager the result is -1, which SlotOf turns into nullptr, so callers stop at
// their ordinary cell check.
int PlayerCollision::CurrentLevel() const {
  const GameManager* game = Game.get();
  return game != nullptr ? game->level_no : -1;
}

engine::SceneObject* PlayerCollision::SlotObject(int slot) const {
  if (!ENGINE_INVARIANT(slot >= 0 && static_cast<size_t>(slot) < Animals.size(),
                        "a creature slot outside PlayerCollision::Animals")) {
    return nullptr;
  }
  return Animals[static_cast<size_t>(slot)].get();
}

// --- Contacts -------------------------------------------------------------------------------

void PlayerCollision::OnMoverHit(const engine::MoverHit& hit) {
  if (hit.other != nullptr) HandleContact(hit.other->tag());
}

void PlayerCollision::HandleContact(const std::string& tag) {
  if (alreadyHit) return;
  const int k = ContactTagIndex(tag);
  if (k < 0) return;
  alreadyHit = true;
  StartRoutine(AlreadyHit());

  const int level = CurrentLevel();
  const TagSlot* cell = SlotOf(level, k);
  if (cell == nullptr) return;
  if (!PlayButton || !PlayButton->isAttack) return;
  HuntedCreature* creature = CreatureInField(*this, cell->field);
  if (!ENGINE_INVARIANT(creature != nullptr && creature->life_image() != nullptr,
                        "a level's target slot has no creature with a life image")) {
    return;
  }

  engine::Image& life = *creature->life_image();
  // The hit that empties the bar kills: five hits of a 0.2 level leave a crumb of about 3e-8
  // in single precision, which the bar draws as empty, so that counts as empty too and is
  // cleared to 0 (the fourth hit of a 0.25 level lands on 0 exactly).
  life.set_fill_amount(life.fill_amount() - SlotsOf(level)->life_per_hit);
  if (IsBarEmpty(life.fill_amount())) life.set_fill_amount(0.0f);
  // A hit on a creature already at 0 (in the second before its carcass step) kills it again:
  // the kill routine runs once more and repeats its record write and win test.
  if (life.fill_amount() == 0.0f) Kill(k, *creature, cell->slot);
  creature->playerHit = true;
  StartRoutine((this->*kHitFlagRoutines[k])());
}

// Applies the immediate effects of a kill; the capsule, the record field and the win test follow a
// second later in the kill routine. The creature component and its slot object come from the same
// table cell and must describe the same animal.
void PlayerCollision::Kill(int k, HuntedCreature& creature, int slot) {
  creature.enemyDeath = true;
  if (engine::SceneObject* o = SlotObject(slot)) StopAndFreeze(*o);
  StartRoutine((this->*kKillRoutines[k])());
  isRunFast = false;
  if (creature.HealthBar) creature.HealthBar->SetActive(false);
  // Raised at once, ahead of the record field, and read by PlayerButton::RestoreButtons to decide
  // whether the attack and movement buttons return.
  enemyEat1 = true;
}

// --- Timed routines -------------------------------------------------------------------------

engine::Routine PlayerCollision::AlreadyHit() {
  // HandleContact returns early while the gate is closed, so it can't start a second cool-down
  // that would reopen the gate too soon.
  co_await engine::Wait(kCooldown);
  alreadyHit = false;
}

// Takes the tag index by value and looks the creature up after the wait, so no pointer is held
// across the suspension, during which the creature may be destroyed.
engine::Routine PlayerCollision::HitFlagRoutine(int k) {
  co_await engine::Wait(kHitFlagSeconds);
  const TagSlot* cell = SlotOf(CurrentLevel(), k);
  if (cell == nullptr) co_return;
  if (HuntedCreature* creature = CreatureInField(*this, cell->field)) creature->playerHit = false;
}

engine::Routine PlayerCollision::KillRoutine(int k) {
  co_await engine::Wait(kCarcassSeconds);
  const int level = CurrentLevel();
  const TagSlot* cell = SlotOf(level, k);
  if (cell == nullptr) co_return;
  // The carcass no longer blocks or touches.
  if (engine::SceneObject* o = SlotObject(cell->slot)) {
    if (auto* capsule = o->Get<engine::CapsuleCollider>()) capsule->set_enabled(false);
  }
  PlayerButton* button = PlayButton.get();
  if (button != nullptr) CloseTarget(*button, k);
  StartRoutine((this->*kMarkerRoutines[k])());

  GameManager* game = Game.get();
  if (button == nullptr || game == nullptr) co_return;
  if (!AllTargetsDown(*button, SlotsOf(level)->record_fields)) co_return;
  // A level ends once: the repeated kill routine of a creature hit again at 0, or a last kill
  // after the player was killed or the time ran out, does not declare (or bank) a win.
  if (game->success_canvas || game->fail_canvas) co_return;
  game->NoteEnd(GameManager::EndCause::kWon);
  game->success = true;
  game->success_canvas = true;
  game->timecheck = false;
  StartRoutine(Success());
}

engine::Routine PlayerCollision::MarkerRoutine(int k) {
  co_await engine::Wait(kMarkerSeconds);
  const TagSlot* cell = SlotOf(CurrentLevel(), k);
  if (cell == nullptr) co_return;
  // A creature eaten and destroyed during the three seconds leaves an empty slot, and the removal
  // is then skipped.
  if (engine::SceneObject* o = SlotObject(cell->slot)) RemoveMinimapMarker(*o);
}

engine::Routine PlayerCollision::Success() {
  co_await engine::Wait(kHandOverSeconds);
  GameManager* game = Game.get();
  if (game == nullptr) co_return;
  game->PutHudAway();
  // Hides groups 0 to 2 at most, unlike PlayerButton::Success, which hides all of them. The size
  // test covers a shorter list.
  for (size_t b = 0; b < 3 && b < game->Player_Buttons.size(); ++b) {
    SetActive(game->Player_Buttons[b], false);
  }
  SetActive(game->PlayerControl, false);
  SetActive(game->Minimap, false);
  // The player camera goes off before the turntable rig comes on, so the two are not active
  // together.
  SetActive(game->PlayerCam, false);
  SetActive(cameraRotate.get(), true);
}

// This and the wrappers below are plain functions, not coroutines: each passes on the routine made
// for its tag index. They give the tables argument-free members that share one signature.
engine::Routine PlayerCollision::PlayerHit() {
  return HitFlagRoutine(0);
}
engine::Routine PlayerCollision::PlayerHit1() {
  return HitFlagRoutine(1);
}
engine::Routine PlayerCollision::PlayerHit2() {
  return HitFlagRoutine(2);
}
engine::Routine PlayerCollision::PlayerHit3() {
  return HitFlagRoutine(3);
}
engine::Routine PlayerCollision::PlayerHit4() {
  return HitFlagRoutine(4);
}
// The kill wrappers follow the tag names: no suffix is index 0, suffix 4 is index 4.
engine::Routine PlayerCollision::BoxIsTigger() {
  return KillRoutine(0);
}
engine::Routine PlayerCollision::BoxIsTigger1() {
  return KillRoutine(1);
}
engine::Routine PlayerCollision::BoxIsTigger2() {
  return KillRoutine(2);
}
engine::Routine PlayerCollision::BoxIsTigger3() {
  return KillRoutine(3);
}
engine::Routine PlayerCollision::BoxIsTigger4() {
  return KillRoutine(4);
}
// The marker wrappers count from 1, so the number in the name is one above the tag index passed
// on.
engine::Routine PlayerCollision::Destroy1() {
  return MarkerRoutine(0);
}
engine::Routine PlayerCollision::Destroy2() {
  return MarkerRoutine(1);
}
engine::Routine PlayerCollision::Destroy3() {
  return MarkerRoutine(2);
}
engine::Routine PlayerCollision::Destroy4() {
  return MarkerRoutine(3);
}
engine::Routine PlayerCollision::Destroy5() {
  return MarkerRoutine(4);
}

}  // namespace game
