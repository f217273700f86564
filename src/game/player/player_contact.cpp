// PlayerCollision's contact handling: hits by the level's share, the kill, the carcass, hit-flag
// and marker routines per tag, the win test and the hand-over to the turntable camera.
#include "game/player/player_contact.h"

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

constexpr double kCooldown = 0.5;         // seconds between hits
constexpr double kHitFlagSeconds = 0.5;   // the creature runs away this long after a hit
constexpr double kCarcassSeconds = 1.0;   // from the kill to the carcass step
constexpr double kMarkerSeconds = 3.0;    // from the carcass step to the marker's removal
constexpr double kHandOverSeconds = 0.5;  // from the win to the turntable view

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The named routines of each tag, "Enemy" first.
using RoutineOf = engine::Routine (PlayerCollision::*)();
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
  switch (field) {
    case HuntedField::kNone:
      return {};
    case HuntedField::kAnky:
      return AnkyCollision::kMember.class_name;
    case HuntedField::kAnky1:
      return AnkyCollision1::kMember.class_name;
    case HuntedField::kComp:
      return CompCollision::kMember.class_name;
    case HuntedField::kComp1:
      return CompCollision1::kMember.class_name;
    case HuntedField::kComp2:
      return CompCollision2::kMember.class_name;
    case HuntedField::kDime:
      return DimeCollision::kMember.class_name;
    case HuntedField::kDime1:
      return DimeCollision1::kMember.class_name;
    case HuntedField::kDime2:
      return DimeCollision2::kMember.class_name;
    case HuntedField::kDilo:
      return DiloCollision::kMember.class_name;
    case HuntedField::kDilo1:
      return DiloCollision1::kMember.class_name;
    case HuntedField::kDilo2:
      return DiloCollision2::kMember.class_name;
    case HuntedField::kRaptor:
      return RaptorCollision::kMember.class_name;
    case HuntedField::kRaptor1:
      return RaptorCollision1::kMember.class_name;
    case HuntedField::kPtera:
      return PteraCollision::kMember.class_name;
    case HuntedField::kPtera1:
      return PteraCollision1::kMember.class_name;
    case HuntedField::kOvi:
      return OviCollision::kMember.class_name;
    case HuntedField::kOvi1:
      return OviCollision1::kMember.class_name;
    case HuntedField::kTric:
      return TricCollision::kMember.class_name;
    case HuntedField::kTric1:
      return TricCollision1::kMember.class_name;
  }
  return {};
}

HuntedCreature* CreatureInField(const PlayerCollision& p, HuntedField field) {
  switch (field) {
    case HuntedField::kNone:
      return nullptr;
    case HuntedField::kAnky:
      return p.Anky.get();
    case HuntedField::kAnky1:
      return p.Anky1.get();
    case HuntedField::kComp:
      return p.Comp.get();
    case HuntedField::kComp1:
      return p.Comp1.get();
    case HuntedField::kComp2:
      return p.Comp2.get();
    case HuntedField::kDime:
      return p.Dime.get();
    case HuntedField::kDime1:
      return p.Dime1.get();
    case HuntedField::kDime2:
      return p.Dime2.get();
    case HuntedField::kDilo:
      return p.Dilo.get();
    case HuntedField::kDilo1:
      return p.Dilo1.get();
    case HuntedField::kDilo2:
      return p.Dilo2.get();
    case HuntedField::kRaptor:
      return p.Raptor.get();
    case HuntedField::kRaptor1:
      return p.Raptor1.get();
    case HuntedField::kPtera:
      return p.Ptera.get();
    case HuntedField::kPtera1:
      return p.Ptera1.get();
    case HuntedField::kOvi:
      return p.Ovi.get();
    case HuntedField::kOvi1:
      return p.Ovi1.get();
    case HuntedField::kTric:
      return p.Tric.get();
    case HuntedField::kTric1:
      return p.Tric1.get();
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
  Anky = s.FindFirst<AnkyCollision>();
  Anky1 = s.FindFirst<AnkyCollision1>();
  Comp = s.FindFirst<CompCollision>();
  Comp1 = s.FindFirst<CompCollision1>();
  Comp2 = s.FindFirst<CompCollision2>();
  Dime = s.FindFirst<DimeCollision>();
  Dime1 = s.FindFirst<DimeCollision1>();
  Dime2 = s.FindFirst<DimeCollision2>();
  Dilo = s.FindFirst<DiloCollision>();
  Dilo1 = s.FindFirst<DiloCollision1>();
  Dilo2 = s.FindFirst<DiloCollision2>();
  Raptor = s.FindFirst<RaptorCollision>();
  Raptor1 = s.FindFirst<RaptorCollision1>();
  Ptera = s.FindFirst<PteraCollision>();
  Ptera1 = s.FindFirst<PteraCollision1>();
  Ovi = s.FindFirst<OviCollision>();
  Ovi1 = s.FindFirst<OviCollision1>();
  Tric = s.FindFirst<TricCollision>();
  Tric1 = s.FindFirst<TricCollision1>();
}

int PlayerCollision::CurrentLevel() const {
  const GameManager* game = Game.get();
  return game != nullptr ? game->level_no : -1;
}

engine::SceneObject* PlayerCollision::SlotObject(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= Animals.size()) return nullptr;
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
  if (creature == nullptr || creature->life_image() == nullptr) return;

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

void PlayerCollision::Kill(int k, HuntedCreature& creature, int slot) {
  creature.enemyDeath = true;
  if (engine::SceneObject* o = SlotObject(slot)) StopAndFreeze(*o);
  StartRoutine((this->*kKillRoutines[k])());
  isRunFast = false;
  if (creature.HealthBar) creature.HealthBar->SetActive(false);
  enemyEat1 = true;
}

// --- Timed routines -------------------------------------------------------------------------

engine::Routine PlayerCollision::AlreadyHit() {
  co_await engine::Wait(kCooldown);
  alreadyHit = false;
}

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
  game->success = true;
  game->success_canvas = true;
  game->timecheck = false;
  StartRoutine(Success());
}

engine::Routine PlayerCollision::MarkerRoutine(int k) {
  co_await engine::Wait(kMarkerSeconds);
  const TagSlot* cell = SlotOf(CurrentLevel(), k);
  if (cell == nullptr) co_return;
  if (engine::SceneObject* o = SlotObject(cell->slot)) RemoveMinimapMarker(*o);
}

engine::Routine PlayerCollision::Success() {
  co_await engine::Wait(kHandOverSeconds);
  GameManager* game = Game.get();
  if (game == nullptr) co_return;
  game->PutHudAway();
  for (size_t b = 0; b < 3 && b < game->Player_Buttons.size(); ++b) {
    SetActive(game->Player_Buttons[b], false);
  }
  SetActive(game->PlayerControl, false);
  SetActive(game->Minimap, false);
  SetActive(game->PlayerCam, false);
  SetActive(cameraRotate.get(), true);
}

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
