/*
 * Drives the background grazers with one shared behaviour whose differences between species sit in
 * a constant table. Each class's constructor binds it to one row; starting looks up its partners
 * and writes the row's first poses, each frame may renew a flight destination, and water zones
 * write the gait changes. The pose writes go through one function, so a creature without an
 * animator still flees but shows no change.
 */
#include "game/creatures/grazer_collision.h"

#include "engine/core/scene.h"
#include "engine/core/shared_lookups.h"
#include "game/player/player_state.h"

namespace game {

namespace {

constexpr std::string_view kWaterTag = "WaterTrigger";

// An empty list has count 0, so playing it writes nothing; this is how a row says that a species
// ignores water or has no starting pose.
constexpr PoseWrites Poses() {
  return {};
}
constexpr PoseWrites Poses(PoseWrite a, PoseWrite b) {
  return {{a, b}, 2};
}

// Entering water sets `in` true and `out` false; leaving it the reverse.
constexpr PoseWrites WaterEnter(std::string_view in, std::string_view out) {
  return Poses({in, true}, {out, false});
}
constexpr PoseWrites WaterExit(std::string_view in, std::string_view out) {
  return Poses({in, false}, {out, true});
}

constexpr PoseWrites kGrazing = Poses({"isIdle", false}, {"isEating", true});

// The constructors below pick their row by position, so reordering or inserting rows means
// changing their indices too. Creatures keep a reference to their row, not a copy.
const std::array<GrazerMember, 6> kMembers{{
    {"ZebraCollision", &PlayerCollision::isRunFast, kGrazing, WaterEnter("isJump", "isGallop"),
     WaterExit("isJump", "isGallop")},
    {"BuffaloCollision", &PlayerCollision::isRunFast, kGrazing, Poses(), Poses()},
    {"CrocodileCollision", &PlayerCollision::isRunFast, kGrazing, WaterEnter("isSwimTail", "isRun"),
     WaterExit("isSwimTail", "isRun")},
    {"GazelleCollision", &PlayerCollision::isRunFast, Poses(),
     WaterEnter("isRunWithJump", "isRunFast"), WaterExit("isRunWithJump", "isRunFast")},
    {"GiraffeCollision", &PlayerCollision::isRunFast1,
     Poses({"isDrinking", true}, {"isEating", false}), Poses(), Poses()},
    {"GorillaCollision1", &PlayerCollision::isRunFast, Poses({"isIdle", false}, {"isEat", true}),
     WaterEnter("isJump", "isRun"), WaterExit("isJump", "isRun")},
}};

}  // namespace

std::span<const GrazerMember> GrazerMembers() {
  return kMembers;
}

const GrazerMember* FindGrazerMember(std::string_view class_name) {
  for (const GrazerMember& m : kMembers) {
    if (m.class_name == class_name) return &m;
  }
  return nullptr;
}

namespace grazing {

engine::SceneObject* SelectedCharacter(
    const std::vector<engine::Ref<engine::SceneObject>>& players) {
  // The game:: prefix is needed: inside this namespace the plain name finds this function and
  // hides the one that takes a count.
  const std::optional<size_t> c = game::SelectedCharacter(players.size());
  return c ? players[*c].get() : nullptr;
}

engine::Animator* OwnAnimator(engine::SceneObject& creature) {
  if (auto* own = creature.Get<engine::Animator>()) return own;
  return creature.GetInChildren<engine::Animator>(true);
}

}  // namespace grazing

void GrazerCollision::OnStarted() {
  m_animator = grazing::OwnAnimator(object());
  _agent = object().Get<engine::NavAgent>();
  playercol = scene().System<engine::SharedLookups>().First<PlayerCollision>();
  // Comes after the lookups because Write uses m_animator and silently drops the poses while it is
  // null.
  Write(member_.start);
}

void GrazerCollision::OnFrame() {
  const PlayerCollision* player = playercol.get();
  // The row holds a pointer to a member, so the same line reads isRunFast1 for the giraffe and
  // isRunFast for the others. The null test must come first.
  if (player == nullptr || !(player->*member_.run_flag)) return;
  engine::NavAgent* agent = _agent.get();
  const engine::SceneObject* character = grazing::SelectedCharacter(Player);
  if (agent == nullptr || character == nullptr) return;
  if (!grazing::WithinFright(object().position(), character->position(), EnemyDistanceRun)) return;
  // With the creature at x = 10 and the character at x = 4, the destination is x = 16.
  agent->set_destination(grazing::RunAwayDestination(object().position(), character->position()));
}

void GrazerCollision::OnZoneEntered(engine::SceneObject& zone) {
  if (zone.tag() == kWaterTag) Write(member_.water_enter);
}

void GrazerCollision::OnZoneLeft(engine::SceneObject& zone) {
  if (zone.tag() == kWaterTag) Write(member_.water_exit);
}

void GrazerCollision::Write(const PoseWrites& poses) {
  engine::Animator* animator = m_animator.get();
  if (animator == nullptr) return;
  for (const PoseWrite& w : poses.list()) animator->SetBool(std::string(w.parameter), w.value);
}

ZebraCollision::ZebraCollision() : GrazerCollision(kMembers[0]) {}
BuffaloCollision::BuffaloCollision() : GrazerCollision(kMembers[1]) {}
CrocodileCollision::CrocodileCollision() : GrazerCollision(kMembers[2]) {}
GazelleCollision::GazelleCollision() : GrazerCollision(kMembers[3]) {}
GiraffeCollision::GiraffeCollision() : GrazerCollision(kMembers[4]) {}
GorillaCollision1::GorillaCollision1() : GrazerCollision(kMembers[5]) {}

// Names must match in full: "GorillaCollision" gives nullptr, "GorillaCollision1" a grazer. A new
// species needs a line here besides its row and class.
GrazerCollision* AddGrazer(engine::SceneObject& object, std::string_view class_name) {
  if (class_name == "ZebraCollision") return &object.Add<ZebraCollision>();
  if (class_name == "BuffaloCollision") return &object.Add<BuffaloCollision>();
  if (class_name == "CrocodileCollision") return &object.Add<CrocodileCollision>();
  if (class_name == "GazelleCollision") return &object.Add<GazelleCollision>();
  if (class_name == "GiraffeCollision") return &object.Add<GiraffeCollision>();
  if (class_name == "GorillaCollision1") return &object.Add<GorillaCollision1>();
  return nullptr;
}

}  // namespace game
