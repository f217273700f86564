// The player's character state that every component of a level reads: death, pause, water and
// run flags, the creature slots of all ten levels and the end-of-level turntable rig.
//
// One PlayerCollision sits on each playable character; only the selected character is active,
// so the first active instance in the scene is the player's. Its contact handling (damage,
// kills, the win test) is declared at the end of the class and lives in player_contact.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/contact.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/creatures/creature_members.h"
#include "game/level/level_catalogue.h"

namespace game {

class GameManager;
class PlayerButton;
class HuntedCreature;
#define SCARNFOLD_DECLARE_CLASS(Field, Class) class Class;
SCARNFOLD_TARGET_CREATURES(SCARNFOLD_DECLARE_CLASS)
#undef SCARNFOLD_DECLARE_CLASS

class PlayerCollision : public engine::Behaviour {
 public:
  // How many creature slots the levels use together (one per target of every level record).
  static constexpr int kAnimalSlots = kLevelAnimalSlots;

  // Set by the scene and kept for the whole level unless a writer below says otherwise.
  bool isDeath = false;         // rises to true at a creature's killing bite; never falls
  bool isPause = false;         // true while the level is paused
  bool isWaterTrigger = false;  // the character is in water (scene value for the whole level)
  bool isEating = false;        // the player may eat (scene value for the whole level)
  bool isRunFast = false;       // falls to false at every kill
  bool isRunFast1 = false;      // scene value for the whole level
  bool enemyEat = false;        // scene value for the whole level
  bool enemyEat1 = false;       // rises to true at every kill

  // The creature of each slot (34 entries once the creatures are in the scene). Entries read as
  // empty once their creature object has been destroyed.
  std::vector<engine::Ref<engine::SceneObject>> Animals;
  // The carcass that replaces a creature when it is eaten.
  std::vector<engine::Ref<engine::SceneObject>> EatAnimals;
  // The turntable camera rig shown at the end of a level.
  engine::Ref<engine::SceneObject> cameraRotate;

  // --- Contact handling: hits, kills and the win test (player_contact.h / .cpp) -------------
  // A bump of the moving capsule into a creature tagged "Enemy".."Enemy4" while the attack
  // button is held takes the level's share of that creature's life (at most one hit every
  // 0.5 s); at zero the creature is killed and frozen, its carcass stops blocking 1 s later,
  // its kill record field closes and, with the level's last target, the level is won; 0.5 s
  // after the win the screen goes to the turntable camera. The marker leaves the minimap 3 s
  // after the carcass step.
  bool alreadyHit = false;               // cool-down gate: contacts are ignored while true
  engine::Ref<GameManager> Game;         // found at start: level_no and the end-of-level flags
  engine::Ref<PlayerButton> PlayButton;  // found at start: isAttack and the kill record
  // The first active instance of each class, found at start: the creature a tag stands for in
  // the current level.
  // (Anky, Anky1, Comp, ..., Tric1: the target creatures of creature_members.h.)
#define SCARNFOLD_TARGET_FIELD(Field, Class) engine::Ref<Class> Field;
  SCARNFOLD_TARGET_CREATURES(SCARNFOLD_TARGET_FIELD)
#undef SCARNFOLD_TARGET_FIELD

  // The contact handler, for a touched object tagged `tag`.
  void HandleContact(const std::string& tag);

  // Timed routines. AlreadyHit ends the cool-down; PlayerHit..PlayerHit4 clear the hit flag of
  // the creature of tag "Enemy".."Enemy4"; BoxIsTigger..BoxIsTigger4 are the kill routines
  // (carcass, record field, marker routine, win test); Destroy1..Destroy5 take the marker off
  // the minimap; Success hands the screen to the turntable camera.
  engine::Routine AlreadyHit();
  engine::Routine PlayerHit();
  engine::Routine PlayerHit1();
  engine::Routine PlayerHit2();
  engine::Routine PlayerHit3();
  engine::Routine PlayerHit4();
  engine::Routine BoxIsTigger();
  engine::Routine BoxIsTigger1();
  engine::Routine BoxIsTigger2();
  engine::Routine BoxIsTigger3();
  engine::Routine BoxIsTigger4();
  engine::Routine Destroy1();
  engine::Routine Destroy2();
  engine::Routine Destroy3();
  engine::Routine Destroy4();
  engine::Routine Destroy5();
  engine::Routine Success();

 protected:
  void OnStarted() override;
  void OnMoverHit(const engine::MoverHit& hit) override;

 private:
  // The routines of tag k ("Enemy" = 0 .. "Enemy4" = 4).
  engine::Routine HitFlagRoutine(int k);
  engine::Routine KillRoutine(int k);
  engine::Routine MarkerRoutine(int k);
  void Kill(int k, HuntedCreature& creature, int slot);
  engine::SceneObject* SlotObject(int slot) const;
  int CurrentLevel() const;
};

}  // namespace game
