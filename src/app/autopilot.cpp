#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/level/target_finder.h"
#include "game/screens/in_app_purchase.h"
#include "game/screens/scene_names.h"

namespace app {

namespace {

// The careful player finishes a target with this much life left or less rather than run from
// a guard, and runs from the guards of one fight at most this many times.
constexpr float kFinishLife = 0.6f;
constexpr int kMostFlights = 2;
// A fight in which no hit lands for this long is backed out of, for this long.
constexpr double kStalledFight = 3.0;
constexpr double kBackOff = 1.2;
// Below this much life it runs from any guard that gives chase.
constexpr float kRunBelowLife = 0.5f;
// Within this of a live target the hunt counts as fighting (a creature's run radius).
constexpr float kNearTarget = 24.0f;
// How close the autopilot closes in before it starts biting, in world units.
constexpr float kAttackReach = 7.0f;
// A person takes a moment to find a button or an ad's close control: 0.4 to 1.4 s.
constexpr float kReactionMin = 0.4f;
constexpr float kReactionMax = 1.4f;
// How far ahead it looks for a lake or a village in its way while it follows the arrow
// (which tells the way, not how far).
constexpr float kLookAhead = 120.0f;
// The water reaches a little beyond a lake's zone; a village's people take fright at the
// edge of its zone, so it keeps a little further off.
constexpr float kLakeMargin = 8.0f;
// How far from the middle of the map a character can run (the ridges along the edge begin
// beyond this).
constexpr float kMapReach = 205.0f;
constexpr float kVillageMargin = 6.0f;

std::string Clock(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6.1f s", t);
  return buf;
}

glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

float ZoneRadius(const engine::SceneObject& zone) {
  if (const auto* c = zone.Get<engine::CapsuleCollider>()) return c->radius;
  if (const auto* s = zone.Get<engine::SphereCollider>()) return s->radius;
  return 0.0f;
}

glm::vec2 Turned(glm::vec2 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

glm::vec2 Autopilot::WayAround(glm::vec2 from, glm::vec2 goal_direction, float distance,
                               const std::vector<KeepOff>& keep_off) {
  // The first place in the way: the line to the goal passes through it before the goal.
  const KeepOff* first = nullptr;
  float first_along = std::numeric_limits<float>::max();
  for (const KeepOff& k : keep_off) {
    const glm::vec2 to = k.centre - from;
    const float along = glm::dot(to, goal_direction);
    const float across = std::abs(to.x * goal_direction.y - to.y * goal_direction.x);
    const float inside = glm::length(to) < k.radius ? 1.0f : 0.0f;
    if (inside == 0.0f && (along <= 0.0f || along - k.radius > distance || across >= k.radius)) {
      continue;
    }
    if (along < first_along) {
      first_along = along;
      first = &k;
    }
  }
  if (first == nullptr) return goal_direction;
  const glm::vec2 to = first->centre - from;
  const float d = glm::length(to);
  const glm::vec2 out = d > 1e-4f ? -to / d : -goal_direction;
  if (d <= first->radius) {
    // Inside: out the nearest way that still leads on towards the goal.
    const glm::vec2 side = glm::dot(glm::vec2(-out.y, out.x), goal_direction) >= 0.0f
                               ? glm::vec2(-out.y, out.x)
                               : glm::vec2(out.y, -out.x);
    return glm::normalize(out + side);
  }
  // Past the edge: along the tangent on the side nearer the goal's way, unless that side of the
  // place runs off the map (a village by the map's edge is gone round on its open side).
  const float half_angle = std::asin(std::clamp(first->radius / d, 0.0f, 1.0f));
  const glm::vec2 centre_way = to / d;
  const glm::vec2 left = Turned(centre_way, half_angle);
  const glm::vec2 right = Turned(centre_way, -half_angle);
  const glm::vec2 across(-centre_way.y, centre_way.x);
  const auto off_map = [&](glm::vec2 way) {
    // The place's edge on the side the way passes.
    const float side = glm::dot(way, across) >= 0.0f ? 1.0f : -1.0f;
    const glm::vec2 edge = first->centre + across * (side * first->radius);
    return std::abs(edge.x) > kMapReach || std::abs(edge.y) > kMapReach;
  };
  const bool left_nearer = glm::dot(left, goal_direction) >= glm::dot(right, goal_direction);
  if (left_nearer) return off_map(left) && !off_map(right) ? right : left;
  return off_map(right) && !off_map(left) ? left : right;
}

void Autopilot::Say(engine::Engine& engine, const std::string& line) {
  std::fprintf(out_, "autopilot %s  %s\n", Clock(engine.clock().unscaled_time()).c_str(),
               line.c_str());
  std::fflush(out_);
}

void Autopilot::HoldAttack(bool hold) {
  engine::HoldButton* button = level_ ? level_->attack.get() : nullptr;
  if (button == nullptr) return;
  if (hold && !attacking_) {
    if (button->CanUse() && button->Press()) attacking_ = true;
  } else if (!hold && attacking_) {
    button->Release();
    attacking_ = false;
  }
}

void Autopilot::HoldWalk(bool hold) {
  engine::HoldButton* button = level_ ? level_->walk.get() : nullptr;
  if (button == nullptr) return;
  if (hold && !walking_) {
    if (button->CanUse() && button->Press()) walking_ = true;
  } else if (!hold && walking_) {
    button->Release();
    walking_ = false;
  }
}

void Autopilot::Push(glm::vec2 axes) {
  engine::Joystick* stick = level_ ? level_->stick.get() : nullptr;
  if (stick == nullptr || !stick->is_active_and_enabled()) return;
  // `axes` is a way over the map; the stick is read in the camera's view, as a person reads
  // it on the screen.
  if (const game::PlayerCamera* view = level_->view.get()) {
    const float yaw = glm::radians(view->control_yaw());
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    axes = {axes.x * c - axes.y * s, axes.x * s + axes.y * c};
  }
  stick->set_pointer_axes(axes);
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
  if (engine.scene() == nullptr || run_over_) return;
  if (finished_ && !leads_screens_) return;
  if (engine.loads() != scene_loads_) {
    scene_loads_ = engine.loads();
    started_ = false;
    attacking_ = false;
    last_open_targets_ = -1;
    look_until_ = -1.0;
    waiting_since_ = -1.0;
    level_.reset();
    if (engine.scene()->name() == game::kLevelScene) FindLevel(*engine.scene());
  }
  if (ads_.covers_screen()) {
    if (Ready(engine)) {
      ads_.CloseFullscreen();
      Say(engine, "closed an ad");
    }
    return;
  }
  if (level_ && !finished_) {
    PlayLevel(engine);
  } else if (level_) {
    LeaveLevel(engine);
  } else if (leads_screens_) {
    Navigate(engine);
  }
}

void Autopilot::FindLevel(engine::Scene& scene) {
  Level level;
  level.manager = scene.FindFirst<game::GameManager>();
  game::GameManager* manager = level.manager.get();
  if (manager == nullptr) return;
  const int c = game::InAppurchase::count;
  if (c >= 0 && static_cast<size_t>(c) < manager->Player.size()) {
    level.character = manager->Player[static_cast<size_t>(c)];
  }
  if (manager->Minimap != nullptr) level.finder = manager->Minimap->Get<game::TargetFinder>();
  if (manager->PlayerCam != nullptr) level.view = manager->PlayerCam->Get<game::PlayerCamera>();
  // The controls, shown or not yet: it checks each time it uses one that a person could.
  for (engine::Joystick* stick : scene.FindAll<engine::Joystick>(true)) {
    if (!level.stick) level.stick = stick;
  }
  for (engine::HoldButton* b : scene.FindAll<engine::HoldButton>(true)) {
    if (!level.attack && b->press.name == "Start_Attack") level.attack = b;
    if (!level.walk && b->press.name == "Start_Walk") level.walk = b;
  }
  for (engine::Button* b : scene.FindAll<engine::Button>(true)) {
    if (!level.start && b->operation.name == "StartOk") level.start = b;
  }
  // The lakes, and the villages with their ground.
  for (engine::SceneObject* water : scene.FindAllWithTag("WaterTrigger")) {
    level.keep_off.push_back({Flat(water->position()), ZoneRadius(*water) + kLakeMargin});
  }
  // The level's content is shown only when the level starts; its villages stand there already.
  engine::SceneObject* content =
      manager->Levels != nullptr &&
              static_cast<size_t>(manager->level_no) < manager->Levels->child_count()
          ? manager->Levels->child(static_cast<size_t>(manager->level_no))
          : nullptr;
  for (size_t i = 0; content != nullptr && i < content->child_count(); ++i) {
    const engine::SceneObject& village = *content->child(i);
    if (village.CompareTag("Guard")) {
      if (auto* guard = village.Get<game::HuntedCreature>()) level.guards.emplace_back(guard);
      continue;
    }
    if (village.name() != "Village") continue;
    if (const engine::SceneObject* zone = village.FindChild("RunFast")) {
      level.keep_off.push_back({Flat(zone->position()), ZoneRadius(*zone) + kVillageMargin});
    }
  }
  level_ = std::move(level);
}

void Autopilot::PlayLevel(engine::Engine& engine) {
  game::GameManager* manager = level_->manager.get();
  if (manager == nullptr || manager->PlayButton == nullptr) return;
  const game::LevelInfo& level = game::LevelOf(manager->level_no);

  // A script (or the player) may have confirmed the mission card: the controls are up.
  if (!started_ && manager->PlayerControl && manager->PlayerControl->active_self()) {
    started_ = true;
    Note(engine, "start", 1.5);
  }
  if (!started_) {
    engine::Button* ok = level_->start.get();
    if (ok != nullptr && ok->CanClick()) {
      if (!Ready(engine)) return;
      Say(engine, "level " + std::to_string(manager->level_no) + ": \"" +
                      std::string(level.objective) + "\", confirming");
      ok->Click();
      started_ = true;
      Note(engine, "start", 1.5);  // once the interface has come up
    }
    return;
  }
  if (manager->success_canvas || manager->fail_canvas) {
    HoldWalk(false);
    HoldAttack(false);
    Push({});
    finished_ = true;
    won_ = manager->success_canvas;
    Note(engine, won_ ? "won" : "lost", 1.6);  // the end panel opens a second later
    const float life = manager->playerLife ? manager->playerLife->fill_amount() : 0.0f;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s with %.0f s left and %.0f%% life, %.1f s near a target (%s)",
                  won_ ? "WON" : "LOST", manager->timer, life * 100.0f, near_seconds_,
                  std::string(game::GameManager::EndCauseText(manager->end_cause)).c_str());
    Say(engine, buf);
    return;
  }
  Hunt(engine);
}

void Autopilot::Hunt(engine::Engine& engine) {
  const game::TargetFinder* finder = level_->finder.get();
  const engine::SceneObject* character = level_->character.get();
  if (finder == nullptr || character == nullptr || !finder->is_active_and_enabled()) return;

  const int open = finder->open_targets();
  if (open != last_open_targets_) {
    if (last_open_targets_ >= 0 && open < last_open_targets_) {
      Say(engine, "a target is down");
      Note(engine, "kill", 0.0);
      // A person watches it fall and looks at the map again before running on.
      look_until_ = engine.clock().unscaled_time() + random_.Range(kReactionMin, kReactionMax);
    }
    last_open_targets_ = open;
    if (open > 0) Say(engine, std::to_string(open) + " target(s) left");
  }

  const glm::vec3 me = character->position();
  if (style_ == Style::kCareful && engine.clock().unscaled_time() < look_until_) {
    // It stands looking at the map only while nothing gives chase.
    if (WatchGuards(engine, me, nullptr)) return;
    Push({});
    HoldAttack(false);
    return;
  }
  // The nearest target the map shows, else the way the arrow points.
  CountNearTime(engine, me);
  engine::SceneObject* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& seen : finder->on_map()) {
    engine::SceneObject* candidate = seen.get();
    if (candidate == nullptr) continue;
    const float distance = glm::length(Flat(candidate->position() - me));
    if (distance < best) {
      best = distance;
      target = candidate;
    }
  }
  glm::vec2 way;
  float distance = kLookAhead;
  if (target != nullptr) {
    way = Flat(target->position() - me);
    way = glm::length(way) > 1e-4f ? glm::normalize(way) : glm::vec2(0.0f, 1.0f);
    distance = best;
    following_arrow_ = false;
    if (target != flight_target_.get()) {
      flight_target_ = target;
      flights_from_target_ = 0;
    }
    if (target != target_.get()) {
      target_ = target;
      target_creature_ = target->Get<game::HuntedCreature>();
      Say(engine, "hunting " + target->name() + " (" + target->tag() + "), seen on the map");
    }
    if (best < 30.0f) Note(engine, "hunting", 0.0);
    const game::HuntedCreature* creature = target_creature_.get();
    const engine::Image* life = creature != nullptr ? creature->life_image() : nullptr;
    // A bitten creature runs off for half a second: then its shortened bar shows best.
    if (life != nullptr && life->fill_amount() < 0.9f) Note(engine, "bite", 0.45);
  } else if (const std::optional<glm::vec2> arrow = finder->arrow()) {
    way = *arrow;
    if (!following_arrow_) {
      following_arrow_ = true;
      target_ = nullptr;
      Say(engine, "nothing on the map: following the arrow");
    }
  } else {
    Push({});
    HoldAttack(false);
    return;
  }

  const double now = engine.clock().unscaled_time();
  if (style_ == Style::kCareful && WatchGuards(engine, me, target)) return;
  // Round the lakes and the villages in the way (not when the target stands right there).
  glm::vec2 direction = WayAround(Flat(me), way, distance, level_->keep_off);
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
  WatchStalledFight(engine, target != nullptr && best <= kAttackReach);
  if (backing_until_ > now) {
    HoldAttack(false);
    Push(Turned(-way, glm::radians(50.0f) * detour_sign_));
    return;
  }
  // A person does not run a perfect line: swing a little to either side now and then, less
  // the closer the target is.
  if (now >= next_angle_change_ && style_ == Style::kCareful) {
    approach_angle_ = random_.Range(-25.0f, 25.0f);
    next_angle_change_ = now + random_.Range(1.0f, 3.0f);
  }
  direction = Turned(direction, glm::radians(approach_angle_) * std::min(1.0f, distance / 40.0f));
  if (detour_until_ > now) direction = glm::vec2(-direction.y, direction.x) * detour_sign_;
  Push(direction);
  HoldAttack(target != nullptr && best < kAttackReach);
}

void Autopilot::CountNearTime(engine::Engine& engine, const glm::vec3& me) {
  const double t = engine.clock().scaled_time();
  float nearest = std::numeric_limits<float>::max();
  for (const auto& seen : level_->finder->on_map()) {
    if (const engine::SceneObject* o = seen.get()) {
      nearest = std::min(nearest, glm::length(Flat(o->position() - me)));
    }
  }
  if (last_hunt_time_ >= 0.0 && nearest < kNearTarget) near_seconds_ += t - last_hunt_time_;
  last_hunt_time_ = t;
}

void Autopilot::WatchStalledFight(engine::Engine& engine, bool in_reach) {
  const double now = engine.clock().unscaled_time();
  const game::HuntedCreature* creature = target_creature_.get();
  const engine::Image* life = creature != nullptr ? creature->life_image() : nullptr;
  const float now_life = life != nullptr ? life->fill_amount() : -1.0f;
  if (!in_reach || now_life != fight_life_) {
    fight_life_ = now_life;
    fight_since_ = now;
  } else if (now - fight_since_ > kStalledFight && backing_until_ < now) {
    backing_until_ = now + kBackOff;
    fight_since_ = now + kBackOff;
    Say(engine, "backing off to come again");
  }
}

bool Autopilot::WatchGuards(engine::Engine& engine, const glm::vec3& me,
                            const engine::SceneObject* target) {
  // What a person sees on screen and hears: guards this near.
  constexpr float kSeen = 45.0f;
  // It walks while within this share beyond a guard's run radius.
  constexpr float kWalkPast = 1.5f;
  const auto c = static_cast<size_t>(std::max(0, game::InAppurchase::count));
  const game::GameManager* manager = level_->manager.get();
  const float life =
      manager != nullptr && manager->playerLife ? manager->playerLife->fill_amount() : 1.0f;
  const game::HuntedCreature* chaser = nullptr;
  float chaser_distance = kSeen;
  bool near = false;
  for (const engine::Ref<game::HuntedCreature>& ref : level_->guards) {
    const game::HuntedCreature* guard = ref.get();
    if (guard == nullptr || !guard->object().active_in_hierarchy()) continue;
    const glm::vec3 at = guard->object().position();
    const float d = glm::length(Flat(at - me));
    if (d > kSeen) continue;
    const bool chasing = c < guard->Player1.size() && guard->Player1[c];
    // A pterosaur is shaken off only slowly and bites lightly: it goes on with the hunt.
    const bool flies = guard->object().name() == "Diver";
    // It runs from a pack and a brute, which bite too hard to fight beside, and from anything
    // once it is hurt; an ambusher it fights beside while it has life to spare.
    const bool dangerous = guard->object().name() == "PackHunter" ||
                           guard->object().name() == "Brute" || life < kRunBelowLife;
    if (chasing && !flies && dangerous && d < chaser_distance) {
      chaser = guard;
      chaser_distance = d;
    }
    near = near || d < guard->EnemyDistanceRun * kWalkPast;
  }
  // A target nearly down is finished, whatever bites meanwhile; and after running off twice
  // from the same fight it stands and fights.
  const game::HuntedCreature* hunted = target_creature_.get();
  const engine::Image* hunted_life = hunted != nullptr ? hunted->life_image() : nullptr;
  const bool finishing = target != nullptr && hunted_life != nullptr &&
                         hunted_life->fill_amount() <= kFinishLife &&
                         glm::length(Flat(target->position() - me)) < kAttackReach * 2.0f;
  // A brute is never fought beside: one bite of it is five of a target's.
  const bool brute = chaser != nullptr && chaser->object().name() == "Brute";
  if (chaser != nullptr && (brute || (!finishing && flights_from_target_ < kMostFlights))) {
    // Faster than any guard: it runs straight away until the guard gives up.
    if (!fleeing_) ++flights_from_target_;
    if (!fleeing_) Say(engine, "running from " + chaser->object().name());
    fleeing_ = true;
    HoldAttack(false);
    HoldWalk(false);
    glm::vec2 away = Flat(me - chaser->object().position());
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec2(1.0f, 0.0f);
    // Away from it, but not into the map's edge or a lake: the way nearest to straight away
    // whose next stretch stays on open ground.
    constexpr float kStretch = 30.0f;
    // Failing that, the way that keeps furthest from them.
    glm::vec2 best = away;
    float best_room = -1e9f;
    for (float turn : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 120.0f, -120.0f, 160.0f, -160.0f}) {
      const glm::vec2 way = Turned(away, glm::radians(turn));
      float room = 1e9f;
      for (float reach = kStretch * 0.25f; reach <= kStretch; reach += kStretch * 0.25f) {
        const glm::vec2 ahead = Flat(me) + way * reach;
        room = std::min(room, kMapReach - std::max(std::abs(ahead.x), std::abs(ahead.y)));
        for (const KeepOff& k : level_->keep_off) {
          room = std::min(room, glm::length(ahead - k.centre) - k.radius);
        }
      }
      if (room > 0.0f) {
        best = way;
        break;
      }
      if (room > best_room) {
        best_room = room;
        best = way;
      }
    }
    Push(best);
    return true;
  }
  fleeing_ = false;
  HoldWalk(near);
  return false;
}

}  // namespace app
