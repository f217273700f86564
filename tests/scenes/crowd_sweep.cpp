/*
 * Drives a complete level scene frame by frame, steering the character through the on-screen stick
 * and measuring after each frame how close the creatures' bodies come to it. Run builds a fresh
 * LevelRun for each try and passes one Outcome through all its phases, so the smallest gap covers
 * the approach, the pause and the walk back. Steering is worked out as directions over the map,
 * and Frame alone turns them into stick axes. FullSweep only lists the tries, and Describe turns a
 * result into one line of text.
 */
#include "crowd_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/movement_controller.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace crowd_sweep {

namespace {

// A positive angle turns from +z towards +x: (0, 1) turned by 90 degrees becomes (1, 0).
glm::vec2 Turned(glm::vec2 v, float degrees) {
  const float a = glm::radians(degrees);
  return {v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a)};
}

// A vector too short to have a direction gives +z, which avoids dividing by zero when two
// positions coincide.
glm::vec2 Unit(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1e-4f ? v / length : glm::vec2(0.0f, 1.0f);
}

}  // namespace

// The shop character, the stored level and the services are set before the scene loads, so that it
// starts with them in place. `character` also indexes the Player array, so it must be a valid slot
// there.
LevelRun::LevelRun(int level, bool keep_alive, int character)
    : prefs_(engine::PreferenceStore::OpenInMemory()) {
  keep_alive_ = keep_alive;
  game::InAppurchase::count = character;
  prefs_->SetInt("Level", level);
  e_.services().prefs = prefs_.get();
  e_.services().ads = &ads_;
  e_.services().audio = &audio_;
  scenes::RegisterScenes(e_);
  e_.LoadNow("MainScene");
  game_ = e_.scene()->FindFirst<game::GameManager>();
  // 121 frames are just over two seconds of game time, run before the button is looked for.
  for (int i = 0; i < 121; ++i) e_.RunFrame(kFrame);
  if (engine::Button* ok = engine::FindClickableButton(*e_.scene(), "StartOk")) ok->Click();
  e_.RunFrame(kFrame);
  player_ = game_->Player[static_cast<size_t>(character)].get();
  controller_ = player_->Get<engine::MovementController>();
  stick_ = engine::FindActiveJoystick(*e_.scene());
  for (game::HuntedCreature* c : e_.scene()->FindAll<game::HuntedCreature>()) {
    creatures_.push_back(c);
  }
  // Collected once, so Frame measures only the agents found here.
  agents_ = e_.scene()->FindAll<engine::NavAgent>();
}
LevelRun::~LevelRun() {
  // The scene is unloaded while the services it was given still exist; the character choice is
  // static and would otherwise carry over into the next run.
  e_.UnloadScene();
  game::InAppurchase::count = 0;
}

float LevelRun::life() const {
  return game_->playerLife ? game_->playerLife->fill_amount() : 0.0f;
}
// Runs straight at `creature` (steering at where it is now) until within `distance`, for
// at most `seconds`; returns whether it got there.
bool LevelRun::RunAt(const game::HuntedCreature& creature, float distance, float seconds,
                     Outcome& outcome) {
  for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
    glm::vec2 to(creature.object().position().x - player().x,
                 creature.object().position().z - player().z);
    // This test also guards the division below: with a positive `distance`, a zero-length `to`
    // returns here.
    if (glm::length(to) < distance) return true;
    Frame(to / glm::length(to), outcome);
  }
  return false;
}

// One frame with the stick at `axes`; measures every body against the capsule.
void LevelRun::Frame(glm::vec2 axes, Outcome& outcome) {
  // `axes` is a way over the map (x, z); the stick is read in the follow camera's view.
  if (const auto* view = game_->PlayerCam ? game_->PlayerCam->Get<game::PlayerCamera>() : nullptr) {
    // The opposite rotation to Turned: with a view yaw of 90 degrees, a way of (1, 0) over the map
    // becomes the stick pushed straight up, (0, 1).
    const float yaw = glm::radians(view->control_yaw());
    axes = {axes.x * std::cos(yaw) - axes.y * std::sin(yaw),
            axes.x * std::sin(yaw) + axes.y * std::cos(yaw)};
  }
  stick_->set_pointer_axes(axes);
  // The sweep is about bodies, not bites: the character is kept alive throughout.
  if (keep_alive_ && game_->playerLife) game_->playerLife->set_fill_amount(1.0f);
  e_.RunFrame(kFrame);
  const glm::vec3 centre = controller_->world_center();
  const float half = controller_->half_height();
  for (engine::NavAgent* agent : agents_) {
    if (!agent->is_active_and_enabled() || !agent->on_nav_mesh()) continue;
    const glm::vec3 base = agent->object().position();
    // Bodies wholly above or below the capsule are skipped, since the gap is measured on the map
    // only and a flyer overhead would count as an overlap.
    if (base.y > centre.y + half || base.y + agent->height < centre.y - half) continue;
    // Negative when the bodies overlap: centres 1.5 apart with radii 0.5 and 1.2 give -0.2.
    const float gap = glm::distance(Flat(base), Flat(centre)) - controller_->radius - agent->radius;
    outcome.smallest_gap = std::min(outcome.smallest_gap, gap);
  }
}
int LevelRun::CreaturesWithin(float distance) const {
  int n = 0;
  for (const game::HuntedCreature* c : creatures_) {
    n += glm::distance(Flat(c->object().position()), Flat(player())) < distance ? 1 : 0;
  }
  return n;
}

Outcome Run(const Try& t) {
  Outcome outcome;
  LevelRun level(t.level);
  // The untouched outcome has moved 0 units, so a level that isn't ready reports as pinned.
  if (!level.ready()) return outcome;
  const auto& creatures = level.creatures();
  const game::HuntedCreature* prey = creatures[static_cast<size_t>(t.creature) % creatures.size()];

  const glm::vec3 start = level.player();
  // Run at it until close (or for thirty seconds), steering at where it is now.
  for (int frame = 0; frame < 1800; ++frame) {
    const glm::vec2 to = Flat(prey->object().position()) - Flat(level.player());
    if (glm::length(to) < 3.0f) break;
    // Only the first half second is turned off the line; after that it steers straight at the
    // prey, so the angle changes the side it arrives from.
    level.Frame(Turned(Unit(to), frame < 30 ? t.approach_degrees : 0.0f), outcome);
  }
  const int stop_frames = static_cast<int>(t.stop_seconds * 60.0f);
  for (int frame = 0; frame < stop_frames; ++frame) level.Frame({0.0f, 0.0f}, outcome);

  // Back the way it came (open ground, so only the creatures could hold it), turned a little.
  const glm::vec2 away = Unit(Flat(start) - Flat(level.player()));
  outcome.creatures_near = level.CreaturesWithin(4.0f);
  const glm::vec2 from = Flat(level.player());
  const glm::vec2 stick = Turned(away, t.away_degrees);
  const int away_frames = static_cast<int>(t.away_seconds * 60.0f);
  for (int frame = 0; frame < away_frames; ++frame) level.Frame(stick, outcome);
  // Straight-line distance between the two ends, so sliding to and fro against bodies earns
  // little.
  outcome.moved_away = glm::distance(from, Flat(level.player()));
  return outcome;
}

std::vector<Try> FullSweep() {
  std::vector<Try> tries;
  const float approaches[] = {-20.0f, 0.0f, 20.0f};
  const float stops[] = {2.0f, 6.0f};
  const float aways[] = {-40.0f, 0.0f};
  for (int level = 1; level <= 9; ++level) {
    for (int creature = 0; creature < 3; ++creature) {
      for (float approach : approaches) {
        for (float stop : stops) {
          for (float away : aways) {
            Try t;
            t.level = level;
            t.creature = creature;
            t.approach_degrees = approach;
            t.stop_seconds = stop;
            // The offset gives each creature index its own angles: -40 and 0, then -25 and 15,
            // then -10 and 30.
            t.away_degrees = away + 15.0f * static_cast<float>(creature);
            tries.push_back(t);
          }
        }
      }
    }
  }
  return tries;
}

std::string Describe(const Try& t, const Outcome& o) {
  char line[200];
  std::snprintf(line, sizeof line,
                "level %d creature %d approach %+.0f stop %.0f s away %+.0f: moved %.1f, "
                "smallest gap %+.3f, %d near",
                t.level, t.creature, t.approach_degrees, t.stop_seconds, t.away_degrees,
                o.moved_away, o.smallest_gap, o.creatures_near);
  return line;
}

}  // namespace crowd_sweep
