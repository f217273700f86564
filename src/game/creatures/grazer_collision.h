// Grazing animals: background creatures that never attack. Each shows its grazing (or
// drinking) pose when it starts, runs away from the selected character for as long as its run
// flag of PlayerCollision is set and the character is within EnemyDistanceRun, and changes its
// gait when it wades into or out of water
// (a zone tagged "WaterTrigger").
//
// One behaviour, GrazerCollision, driven by a member table; the six members are their own
// classes so that a lookup by class finds only that species:
//
//   class              run flag     poses at start                  water in / water out
//   ZebraCollision     isRunFast    isIdle false, isEating true     isJump / isGallop
//   BuffaloCollision   isRunFast    isIdle false, isEating true     (ignores water)
//   CrocodileCollision isRunFast    isIdle false, isEating true     isSwimTail / isRun
//   GazelleCollision   isRunFast    (none)                          isRunWithJump / isRunFast
//   GiraffeCollision   isRunFast1   isDrinking true, isEating false (ignores water)
//   GorillaCollision1  isRunFast    isIdle false, isEat true        isJump / isRun
//
// Entering water sets the first parameter true and the second false; leaving sets the first
// false and the second true. The gazelle's "isRunFast" is a parameter of its own animation,
// unrelated to PlayerCollision::isRunFast.
//
// The hunted creatures that share these species' names (BuffaloCollision1, CrocodileCollision1,
// GiraffeCollision1, GorillaCollision...) are separate classes with attack, bite and life.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "game/player/player_collision.h"

namespace game {

// Helpers that grazing animals and civilians share.
namespace grazing {

// Where a creature at `position` fleeing a character at `character` heads: the point beyond
// it, as far from it as the character is, on the side away from the character.
inline glm::vec3 RunAwayDestination(const glm::vec3& position, const glm::vec3& character) {
  return position + (position - character);
}

// A creature runs only from a character within `distance` (its EnemyDistanceRun, on the
// ground plan): the run flags are the player's and hold for the whole map, and an animal on
// the far side of it has nothing to run from.
inline bool WithinFright(const glm::vec3& position, const glm::vec3& character, float distance) {
  const glm::vec2 d(position.x - character.x, position.z - character.z);
  return glm::dot(d, d) <= distance * distance;
}

// The character a creature flees: players[SelectedCharacter] (player_state.h), or nullptr when the
// scene has no such entry (or it has been destroyed).
engine::SceneObject* SelectedCharacter(
    const std::vector<engine::Ref<engine::SceneObject>>& players);

// The animation state machine a creature drives: on its object, else the first in its
// children (hidden ones too).
engine::Animator* OwnAnimator(engine::SceneObject& creature);

}  // namespace grazing

// One boolean written to an animation state machine.
struct PoseWrite {
  std::string_view parameter;
  bool value;
};

// A short list of writes, played in order.
struct PoseWrites {
  std::array<PoseWrite, 2> writes{};
  size_t count = 0;
  std::span<const PoseWrite> list() const { return {writes.data(), count}; }
};

// What sets one grazing species apart.
struct GrazerMember {
  std::string_view class_name;
  bool PlayerCollision::*run_flag;  // the flag that makes it run away
  PoseWrites start;                 // written when it starts
  PoseWrites water_enter;           // written on entering a "WaterTrigger" zone
  PoseWrites water_exit;            // written on leaving one
};

// The six members, in the order of the table above.
std::span<const GrazerMember> GrazerMembers();
// The member of that class name, or nullptr.
const GrazerMember* FindGrazerMember(std::string_view class_name);

class GrazerCollision : public engine::Behaviour {
 public:
  // Found when it starts: its own animation state machine (on the object, else the first in
  // its children) and navigation agent, and the scene's PlayerCollision.
  engine::Ref<engine::Animator> m_animator;
  // Scene: one player character per shop index; SelectedCharacter (player_state.h) picks the one
  // played.
  std::vector<engine::Ref<engine::SceneObject>> Player;
  engine::Ref<engine::NavAgent> _agent;
  float EnemyDistanceRun = 24.0f;  // runs only from a character this close
  engine::Ref<PlayerCollision> playercol;

  const GrazerMember& member() const { return member_; }

 protected:
  explicit GrazerCollision(const GrazerMember& member) : member_(member) {}

  void OnStarted() override;
  // The run-away step: while the member's run flag is set and the character is near, the
  // destination is renewed every frame; otherwise the agent keeps its last destination.
  void OnFrame() override;
  void OnZoneEntered(engine::SceneObject& zone) override;
  void OnZoneLeft(engine::SceneObject& zone) override;

 private:
  void Write(const PoseWrites& poses);

  const GrazerMember& member_;
};

class ZebraCollision final : public GrazerCollision {
 public:
  ZebraCollision();
};
class BuffaloCollision final : public GrazerCollision {
 public:
  BuffaloCollision();
};
class CrocodileCollision final : public GrazerCollision {
 public:
  CrocodileCollision();
};
class GazelleCollision final : public GrazerCollision {
 public:
  GazelleCollision();
};
class GiraffeCollision final : public GrazerCollision {
 public:
  GiraffeCollision();
};
class GorillaCollision1 final : public GrazerCollision {
 public:
  GorillaCollision1();
};

// Adds the grazing class named `class_name` ("ZebraCollision", ...) to `object`; nullptr (and
// nothing added) for any other name.
GrazerCollision* AddGrazer(engine::SceneObject& object, std::string_view class_name);

}  // namespace game
