/*
 * Counts the tagged zones the character is inside and switches the run flags of PlayerCollision on
 * every entry and on the last exit.
 */
#include "game/player/animal_alarm.h"

#include <string_view>

namespace game {

namespace {

constexpr std::string_view kRunFastTag = "AnimalRunFast";

}  // namespace

void AnimalAlarm::OnStarted() {
  player_ = object().Get<PlayerCollision>();
}

void AnimalAlarm::OnZoneEntered(engine::SceneObject& zone) {
  if (zone.tag() != kRunFastTag) return;
  ++zones_;
  if (PlayerCollision* player = player_.get()) {
    player->isRunFast = true;
    player->isRunFast1 = true;
  }
}

void AnimalAlarm::OnZoneLeft(engine::SceneObject& zone) {
  if (zone.tag() != kRunFastTag || zones_ == 0) return;
  // With two overlapping zones, leaving one takes the count to 1 and the flags stay up.
  if (--zones_ > 0) return;
  if (PlayerCollision* player = player_.get()) {
    player->isRunFast = false;
    player->isRunFast1 = false;
  }
}

}  // namespace game
