#include "game/creatures/hunted_creature.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"
#include "engine/core/shared_lookups.h"
#include "engine/physics/rigid_body.h"
#include "game/creatures/hunted_creatures.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_state.h"

namespace game {

namespace {

// Two points count as the same within 0.00001 units.
bool SamePoint(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void HideButton(GameManager& game, size_t index) {
  if (index < game.Player_Buttons.size()) SetActive(game.Player_Buttons[index], false);
}

// The scene's PlayerCollision and GameManager, looked up once for all its creatures: a level
// creates its creatures together, and each looking through the whole scene for the same two
// objects made loading many creatures cost the square of their number. Looked up again when
// one of them has gone.
class HuntPartners : public engine::SceneSystem {
 public:
  explicit HuntPartners(engine::Scene& scene) : scene_(scene) {}
  void Find(engine::Ref<PlayerCollision>& player, engine::Ref<GameManager>& game,
            engine::Ref<PlayerButton>& buttons) {
    if (!looked_ || !player_ || !game_ || !buttons_) {
      auto& shared = scene_.System<engine::SharedLookups>();
      player_ = shared.First<PlayerCollision>();
      game_ = shared.First<GameManager>();
      buttons_ = shared.First<PlayerButton>();
      looked_ = true;
    }
    player = player_;
    game = game_;
    buttons = buttons_;
  }

 private:
  engine::Scene& scene_;
  bool looked_ = false;
  engine::Ref<PlayerCollision> player_;
  engine::Ref<GameManager> game_;
  engine::Ref<PlayerButton> buttons_;
};

}  // namespace

DistanceBand BandOf(float distance, float attack_radius, float jump_radius, float run_radius) {
  if (distance < attack_radius) return DistanceBand::kAttack;
  if (distance < jump_radius) return DistanceBand::kJump;
  if (distance < run_radius) return DistanceBand::kRun;
  if (distance > run_radius) return DistanceBand::kFar;
  return DistanceBand::kBoundary;
}

void StopAndFreeze(engine::SceneObject& creature) {
  if (auto* agent = creature.Get<engine::NavAgent>()) {
    agent->set_speed(0.0f);
    agent->set_enabled(false);
  }
  if (auto* body = creature.Get<engine::RigidBody>()) body->FreezeAll();
}

// --- Creation and start -----------------------------------------------------------------------

void HuntedCreature::OnCreated() {
  m_animator = object().Get<engine::Animator>();
  if (!m_animator) m_animator = object().GetInChildren<engine::Animator>();
  _agent = object().Get<engine::NavAgent>();
  scene().System<HuntPartners>().Find(playercol, Game, buttons_);
  if (member_->idle_at_creation && m_animator) m_animator->SetBool("isIdle", true);
  if (member_->addition == MemberAddition::kPack) FindPack();
}

void HuntedCreature::FindPack() {
  const std::string_view me = member_->class_name;
  const engine::Scene& s = scene();
  if (me == HyenaCollision::kMember.class_name) {
    pack_ = {s.FindFirst<HyenaCollision1>(), s.FindFirst<HyenaCollision2>()};
  } else if (me == HyenaCollision1::kMember.class_name) {
    pack_ = {s.FindFirst<HyenaCollision>(), s.FindFirst<HyenaCollision2>()};
  } else if (me == HyenaCollision2::kMember.class_name) {
    pack_ = {s.FindFirst<HyenaCollision>(), s.FindFirst<HyenaCollision1>()};
  }
}

void HuntedCreature::OnStarted() {
  distCheck();
  CallEvery(kCheckPeriod, kCheckPeriod, [this] { distCheck(); });
  startpos = object().position();
}

bool HuntedCreature::SelectedIndex(size_t* index) const {
  const std::optional<size_t> u = SelectedCharacter(std::min(Player.size(), Player1.size()));
  if (!u || !Player[*u]) return false;
  *index = *u;
  return true;
}

// --- Steering, every frame ------------------------------------------------------------------

void HuntedCreature::OnFrame() {
  Steer();
}

void HuntedCreature::Steer() {
  size_t i = 0;
  if (!_agent || !SelectedIndex(&i)) return;
  const bool halted = playerDeath || (playercol && playercol->isPause) || enemyDeath;
  engine::SceneObject* target = Player1[i].get();
  if (target != nullptr) {
    if (halted) return;
    if (!playerHit) {
      _agent->set_destination(target->position());
    } else {
      _agent->set_destination(RunAwayPoint(object().position(), Player[i]->position()));
    }
    return;
  }
  if (SamePoint(_agent->destination(), startpos) || halted) return;
  if (!playerHit) {
    _agent->set_destination(startpos);
  } else {
    _agent->set_destination(RunAwayPoint(object().position(), Player[i]->position()));
  }
}

// --- Distance check, every 0.5 s ------------------------------------------------------------

void HuntedCreature::distCheck() {
  size_t i = 0;
  if (!SelectedIndex(&i)) return;
  const float d = glm::distance(object().position(), Player[i]->position());
  DistanceBand band = BandOf(d, EnemyDistanceAttack, EnemyDistanceJump, EnemyDistanceRun);
  // Nothing is written on the boundary.
  if (band == DistanceBand::kBoundary) return;
  // A chase ends once the character has got away beyond the give-up distance: the creature
  // walks home. (Compared for equality with the run radius, as a float, it never ended.)
  if (band == DistanceBand::kFar && GivesUpAt(d)) Player1[i] = nullptr;
  // A character that walks or creeps is noticed only nearer; one already noticed is chased.
  if (band == DistanceBand::kRun && Player1[i] == nullptr && d >= NoticeDistance()) {
    band = DistanceBand::kFar;
  }
  PoseSituation situation = PoseSituation::kAttacking;
  if (playercol && playercol->isDeath) {
    situation = PoseSituation::kPlayerDead;
  } else if (enemyDeath) {
    situation = PoseSituation::kDead;
  } else if (enemyIdle) {
    situation = PoseSituation::kIdle;
  }
  const auto pose_band = static_cast<PoseBand>(band);
  if (m_animator) WritePose(*m_animator, pose_set().cell(situation, pose_band));
  const bool attacking = situation == PoseSituation::kAttacking;
  enemyAttack = attacking && (band == DistanceBand::kAttack || band == DistanceBand::kJump);
  if (attacking && band == DistanceBand::kRun) Player1[i] = Player[i];
}

bool HuntedCreature::GivesUpAt(float distance) const {
  const auto give_up = static_cast<float>(range1);
  return give_up > EnemyDistanceRun && distance > give_up;
}

float HuntedCreature::NoticeDistance() const {
  const PlayerButton* buttons = buttons_.get();
  if (buttons == nullptr) return EnemyDistanceRun;
  if (buttons->isCreeping) return EnemyDistanceRun * kCreepingNoticeShare;
  if (buttons->isWalk) return EnemyDistanceRun * kWalkingNoticeShare;
  return EnemyDistanceRun;
}

// --- Bites ----------------------------------------------------------------------------------

void HuntedCreature::OnContactBegan(const engine::Contact& contact) {
  if (contact.other != nullptr) Bite(*contact.other);
}

void HuntedCreature::Bite(engine::SceneObject& other) {
  if (alreadyHit || !other.CompareTag("Player")) return;
  alreadyHit = true;
  StartRoutine(AlreadyHit());

  GameManager* game = Game.get();
  engine::Image* life = game != nullptr ? game->playerLife.get() : nullptr;
  if (enemyAttack && life != nullptr) {
    const float f = life->fill_amount();
    if (f >= 0.0f) {
      // A bite damage that does not divide 1 exactly leaves a crumb in single precision
      // (fifty bites of 0.02 leave about 4e-7); a bar that reads empty is empty, so the bite
      // that shows 0 kills.
      life->set_fill_amount(f - member_->bite_damage);
      if (IsBarEmpty(life->fill_amount())) life->set_fill_amount(0.0f);
      if (life->fill_amount() == 0.0f) KillPlayer();
    }
  }

  if (member_->addition == MemberAddition::kBiteCounter) {
    if (enemyAttack) hitplayer += 1;
    engine().log().Write("HitPlayer: " + std::to_string(hitplayer));
  }
}

void HuntedCreature::KillPlayer() {
  if (playercol) playercol->isDeath = true;
  playerDeath = true;
  enemyIdle = true;
  StopAndFreeze(object());

  if (member_->addition == MemberAddition::kPack) {
    for (const engine::Ref<HuntedCreature>& sibling : pack_) {
      HuntedCreature* s = sibling.get();
      if (s == nullptr || s->enemyDeath) continue;
      if (playercol) playercol->isDeath = true;
      s->playerDeath = true;
      s->enemyIdle = true;
      StopAndFreeze(s->object());
    }
  }

  if (GameManager* game = Game.get()) {
    // A level ends once. A second killing bite (a bite while the bar is already empty), or one
    // after the level was won or timed out, must not fail it again: the controller would show
    // its fail panel twice and count one loss as two towards the skip offer.
    if (!game->fail_canvas && !game->success_canvas) {
      game->NoteEnd(GameManager::EndCause::kKilled);
      game->fail = true;
      game->fail_canvas = true;
    }
    game->timecheck = false;
  }
  StartRoutine(Success());
}

// --- Timed routines -------------------------------------------------------------------------

engine::Routine HuntedCreature::AlreadyHit() {
  co_await engine::Wait(kBiteCooldown);
  alreadyHit = false;
}

engine::Routine HuntedCreature::PlayerHit() {
  co_await engine::Wait(kHitSeconds);
  playerHit = false;
}

engine::Routine HuntedCreature::Success() {
  co_await engine::Wait(kEndWait);
  GameManager* game = Game.get();
  if (game == nullptr) co_return;
  game->PutHudAway();
  if (member_->end_routine == EndRoutine::kA) {
    for (size_t b : {0u, 1u, 2u}) HideButton(*game, b);
  } else if (playercol && playercol->isEating) {
    HideButton(*game, 4);
  } else {
    HideButton(*game, 0);
    HideButton(*game, 1);
    HideButton(*game, playercol && playercol->isWaterTrigger ? 3 : 2);
  }
  SetActive(game->PlayerControl, false);
  SetActive(game->Minimap, false);
  SetActive(game->PlayerCam, false);
  if (cameraRotate) cameraRotate->SetActive(true);
}

// --- The classes by name --------------------------------------------------------------------

HuntedCreature* AddHuntedCreature(engine::SceneObject& object, std::string_view class_name) {
#define SCARNFOLD_ADD_BY_NAME(Class, ...) \
  if (class_name == #Class) return &object.Add<Class>();
  SCARNFOLD_HUNTED_MEMBERS(SCARNFOLD_ADD_BY_NAME)
#undef SCARNFOLD_ADD_BY_NAME
  return nullptr;
}

}  // namespace game
