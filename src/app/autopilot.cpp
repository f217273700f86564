#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_state.h"

namespace app {

namespace {

// How close the autopilot closes in before it starts biting, in world units.
constexpr float kAttackReach = 7.0f;
// A person takes a moment to find a button or an ad's close control: 0.4 to 1.4 s.
constexpr float kReactionMin = 0.4f;
constexpr float kReactionMax = 1.4f;

std::string Clock(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6.1f s", t);
  return buf;
}

}  // namespace

void Autopilot::Say(engine::Engine& engine, const std::string& line) {
  std::fprintf(out_, "autopilot %s  %s\n", Clock(engine.clock().unscaled_time()).c_str(),
               line.c_str());
  std::fflush(out_);
}

void Autopilot::HoldAttack(engine::Engine& engine, bool hold) {
  engine::Scene& scene = *engine.scene();
  if (hold && !attacking_) {
    if (engine::HoldButton* b = engine::FindHoldButtonByPress(scene, "Start_Attack")) {
      b->Press();
      attacking_ = true;
    }
  } else if (!hold && attacking_) {
    if (engine::HoldButton* b = engine::FindHoldButtonByRelease(scene, "Stop_Attack")) b->Release();
    attacking_ = false;
  }
}

bool Autopilot::Ready(engine::Engine& engine) {
  const double now = engine.clock().unscaled_time();
  if (waiting_since_ < 0) {
    waiting_since_ = now;
    reaction_ = random_.Range(kReactionMin, kReactionMax);
  }
  if (now - waiting_since_ < reaction_) return false;
  waiting_since_ = -1;
  return true;
}

void Autopilot::Note(engine::Engine& engine, const std::string& moment, double delay) {
  if (std::find(noted_.begin(), noted_.end(), moment) != noted_.end()) return;
  noted_.push_back(moment);
  due_moments_.emplace_back(engine.clock().unscaled_time() + delay, moment);
}

void Autopilot::BeginFrame(engine::Engine& engine) {
  const double now = engine.clock().unscaled_time();
  std::erase_if(due_moments_, [&](const auto& m) {
    if (m.first > now) return false;
    moments_.push_back(m.second);
    return true;
  });
  if (engine.scene() == nullptr || finished_) return;
  if (engine.loads() != scene_loads_) {
    scene_loads_ = engine.loads();
    started_ = false;
    attacking_ = false;
    last_open_targets_ = -1;
  }
  if (ads_.covers_screen()) {
    if (Ready(engine)) {
      ads_.CloseFullscreen();
      Say(engine, "closed an ad");
    }
    return;
  }
  if (engine.scene()->name() == "MainScene") PlayLevel(engine);
}

void Autopilot::PlayLevel(engine::Engine& engine) {
  engine::Scene& scene = *engine.scene();
  auto* manager = scene.FindFirst<game::GameManager>();
  if (manager == nullptr || manager->PlayButton == nullptr) return;
  const game::LevelInfo& level = game::LevelOf(manager->level_no);

  if (!started_) {
    if (engine::Button* ok = engine::FindClickableButton(scene, "StartOk")) {
      if (!Ready(engine)) return;
      Say(engine, "level " + std::to_string(manager->level_no) + ": \"" +
                      std::string(level.objective) + "\", confirming");
      ok->Click();
      started_ = true;
    }
    return;
  }
  if (manager->success_canvas || manager->fail_canvas) {
    HoldAttack(engine, false);
    if (engine::Joystick* stick = engine::FindActiveJoystick(scene)) stick->set_pointer_axes({});
    finished_ = true;
    won_ = manager->success_canvas;
    Note(engine, won_ ? "won" : "lost", 1.6);  // the end panel opens a second later
    const float life = manager->playerLife ? manager->playerLife->fill_amount() : 0.0f;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s with %.0f s left and %.0f%% life", won_ ? "WON" : "LOST",
                  manager->timer, life * 100.0f);
    Say(engine, buf);
    return;
  }

  engine::SceneObject* player = scene.FindWithTag("Player");
  engine::Joystick* stick = engine::FindActiveJoystick(scene);
  if (player == nullptr || stick == nullptr) return;

  // The nearest open target.
  const glm::vec3 me = player->position();
  engine::SceneObject* target = nullptr;
  float best = std::numeric_limits<float>::max();
  int open = 0;
  for (int k = 0; k < level.target_count; ++k) {
    if (!game::IsTargetOpen(*manager->PlayButton, k)) continue;
    ++open;
    for (engine::SceneObject* candidate :
         scene.FindAllWithTag(std::string(game::kKillRecord[static_cast<size_t>(k)].tag))) {
      const glm::vec3 d = candidate->position() - me;
      const float distance = std::sqrt(d.x * d.x + d.z * d.z);
      if (distance < best) {
        best = distance;
        target = candidate;
      }
    }
  }
  if (open != last_open_targets_) {
    if (last_open_targets_ >= 0) {
      Say(engine, "a target is down");
      Note(engine, "kill", 0.0);
    }
    last_open_targets_ = open;
    if (open > 0) Say(engine, std::to_string(open) + " target(s) left");
  }
  if (target == nullptr) {
    stick->set_pointer_axes({});
    HoldAttack(engine, false);
    return;
  }
  if (best < 30.0f) Note(engine, "hunting", 0.0);
  if (auto* creature = target->Get<game::HuntedCreature>()) {
    engine::Image* life = creature->life_image();
    // A bitten creature runs off for half a second: then its shortened bar shows best.
    if (life != nullptr && life->fill_amount() < 0.9f) Note(engine, "bite", 0.45);
  }
  if (target->tag() != target_tag_) {
    target_tag_ = target->tag();
    Say(engine, "hunting " + target->name() + " (" + target_tag_ + ")");
  }

  const double now = engine.clock().unscaled_time();
  glm::vec3 to = target->position() - me;
  to.y = 0.0f;
  glm::vec2 direction =
      glm::length(to) > 1e-4f ? glm::normalize(glm::vec2(to.x, to.z)) : glm::vec2(0.0f, 1.0f);
  // Unstick: if the character has barely moved for a second while pushing, walk sideways for a
  // moment (around a rock or a tree).
  const float moved = glm::length(me - last_position_);
  last_position_ = me;
  if (moved < 0.01f && best > kAttackReach) {
    if (stuck_since_ < 0) stuck_since_ = now;
    if (now - stuck_since_ > 1.0 && detour_until_ < now) {
      detour_until_ = now + 1.0;
      detour_sign_ = -detour_sign_;
    }
  } else {
    stuck_since_ = -1.0;
  }
  // A person does not run a perfect line: swing a little to either side now and then, less
  // the closer the target is.
  if (now >= next_angle_change_) {
    approach_angle_ = random_.Range(-25.0f, 25.0f);
    next_angle_change_ = now + random_.Range(1.0f, 3.0f);
  }
  const float swing = glm::radians(approach_angle_) * std::min(1.0f, best / 40.0f);
  direction = {direction.x * std::cos(swing) - direction.y * std::sin(swing),
               direction.x * std::sin(swing) + direction.y * std::cos(swing)};
  if (detour_until_ > now) direction = glm::vec2(-direction.y, direction.x) * detour_sign_;
  stick->set_pointer_axes(direction);
  HoldAttack(engine, best < kAttackReach);
}

}  // namespace app
