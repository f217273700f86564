// The behaviour of every creature the player hunts: it notices the selected character, chases
// it, switches its pose by distance every 0.5 s, runs away while the player's attack keeps
// landing, and bites back on contact, draining the player's life bar. The bite that empties
// the bar kills the player: the creature stops, the level is failed, and 0.5 s later the
// screen goes to the end-of-level turntable camera.
//
// One behaviour, 41 classes (hunted_creatures.h): each class is this behaviour built from its
// row of the member table (creature_members.h), which fixes its bite damage, its pose set, its
// start pose, its end-of-level routine and its additions (the hyena pack, the crocodiles' bite
// counter).
//
// Per creature, in a level:
//   creation  finds its animator and navigation agent on its own object, the scene's first
//             PlayerCollision and GameManager; shows "isIdle" if its class starts idle; a hyena
//             finds the first instance of each of the two other hyena classes
//   start     runs the distance check at once and then every 0.5 s; remembers its home point
//   frame     steers: chases its target, runs away while `playerHit`, or walks home
//   contact   with the object tagged "Player": at most one bite every 0.5 s, and only while the
//             last distance check found it attacking
//
// The player's side (PlayerCollision) lowers the life image, raises and clears `playerHit`,
// sets `enemyDeath` and stops and freezes the creature at zero life; this behaviour only reacts
// to those fields.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/image.h"
#include "game/creatures/creature_members.h"
#include "game/creatures/pose_sets.h"

namespace game {

class GameManager;
class PlayerButton;
class PlayerCollision;

// The distance bands of the check, tested in this order with strict comparisons; the boundary
// is what is left: the distance equals the run radius exactly (or is not a number).
enum class DistanceBand : uint8_t { kAttack, kJump, kRun, kFar, kBoundary };
DistanceBand BandOf(float distance, float attack_radius, float jump_radius, float run_radius);

// Where a creature at `creature` runs to from a character at `character`: as far beyond
// itself as the character is, on the side away from it.
inline glm::vec3 RunAwayPoint(const glm::vec3& creature, const glm::vec3& character) {
  return creature + (creature - character);
}

class HuntedCreature : public engine::Behaviour {
 public:
  static constexpr double kCheckPeriod = 0.5;   // seconds between distance checks
  static constexpr double kBiteCooldown = 0.5;  // seconds between handled contacts
  static constexpr double kHitSeconds = 0.5;    // PlayerHit's wait
  static constexpr double kEndWait = 0.5;       // seconds from the killing bite to the view
  // A character that walks is noticed at this share of the run radius, one
  // that creeps at this share; one that runs at the whole radius.
  static constexpr float kWalkingNoticeShare = 0.6f;
  static constexpr float kCreepingNoticeShare = 0.4f;

  const CreatureMember& member() const { return *member_; }
  const PoseSet& pose_set() const { return PoseSetOf(member_->pose_set); }

  // --- Fields, in the order the game declares them -------------------------------------------
  engine::Ref<engine::Animator> m_animator;  // found at creation
  // One character per shop index; the entry at SelectedCharacter (player_state.h) is the one
  // played.
  std::vector<engine::Ref<engine::SceneObject>> Player;
  // The chase target per shop index (same length as Player); empty: not noticed.
  std::vector<engine::Ref<engine::SceneObject>> Player1;
  engine::Ref<engine::NavAgent> _agent;  // found at creation
  float EnemyDistanceRun = 24.0f;        // notices and chases inside this radius
  float EnemyDistanceJump = 6.0f;        // lunges inside this radius
  float EnemyDistanceAttack = 4.0f;      // strikes inside this radius
  int range = 0;                         // not read
  // Give-up distance: a chased character further away than this is let go, and the creature
  // walks home. Only a distance beyond the run radius gives up (0, the default: never).
  int range1 = 0;
  glm::vec3 startpos{0.0f};                // home, where the creature stood when it started
  engine::Ref<PlayerCollision> playercol;  // found at creation
  engine::Ref<GameManager> Game;           // found at creation
  int hitplayer = 0;                       // attacking bites so far; only the crocodiles count them
  bool enemyDeath = false;                 // dead (set by the player's side)
  bool playerDeath = false;                // this creature killed the player
  bool enemyIdle = false;                  // holds its idle pose (set when it kills the player)
  bool enemyAttack = false;                // in an attack pose: only then does a bite hurt
  bool playerHit = false;                  // the player's attack has just landed: run away
  bool alreadyHit = false;                 // bite cool-down gate
  engine::Ref<engine::SceneObject> HealthBar;     // the floating health bar
  engine::Ref<engine::SceneObject> cameraRotate;  // the turntable rig shown at the end

  // This species' life image (`ankyLife`, `compLife`, ...; the classes name it). Its fill
  // amount is the creature's life.
  engine::Image* life_image() const { return life_.get(); }
  void set_life_image(engine::Image* image) { life_ = image; }
  // The two other hyenas (empty for the other classes, or when the scene has none).
  const std::array<engine::Ref<HuntedCreature>, 2>& pack() const { return pack_; }

  // Whether a chase gives up with the character `distance` away (see range1).
  bool GivesUpAt(float distance) const;
  // How near the character must be for this creature to notice it, by its gait now: the run
  // radius for a running character, less for one that walks or creeps.
  float NoticeDistance() const;

  // --- Operations ---------------------------------------------------------------------------
  // The distance check: the pose for the band and situation, `enemyAttack`, and the target.
  void distCheck();
  // Handles a contact with `other` (the contact hook calls it).
  void Bite(engine::SceneObject& other);
  // Timed routines: the bite cool-down; the hit flag (the player's side runs its own);
  // the end-of-level hand-over to the turntable camera.
  engine::Routine AlreadyHit();
  engine::Routine PlayerHit();
  engine::Routine Success();

 protected:
  explicit HuntedCreature(const CreatureMember& member) : member_(&member) {}

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnContactBegan(const engine::Contact& contact) override;

  engine::Ref<engine::Image> life_;
  engine::Ref<PlayerButton> buttons_;  // the held gait buttons (walk, creep), found at creation
  std::array<engine::Ref<HuntedCreature>, 2> pack_;

 private:
  // The selected character's index when both arrays have it and the character exists.
  bool SelectedIndex(size_t* index) const;
  void Steer();
  void KillPlayer();
  void FindPack();

  const CreatureMember* member_;
};

// Stops a creature where it stands: agent speed 0 and disabled, body frozen on every axis.
void StopAndFreeze(engine::SceneObject& creature);

}  // namespace game
