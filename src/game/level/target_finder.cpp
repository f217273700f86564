/*
 * Rebuilds its view of the open targets from scratch each frame, splitting them by ground distance
 * into those on the minimap and those beyond it. The nearest one beyond goes to the overlay as its
 * pointer and also gives the arrow's direction.
 */
#include "game/level/target_finder.h"

#include <limits>
#include <string>

#include "engine/core/scene.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_state.h"

namespace game {

void TargetFinder::OnStarted() {
  game_ = scene().FindFirst<GameManager>();
  button_ = scene().FindFirst<PlayerButton>();
  player_ = scene().FindFirst<PlayerCollision>();
  overlay_ = object().Get<engine::MinimapOverlay>();
}

void TargetFinder::OnFrame() {
  const GameManager* game = game_.get();
  const PlayerButton* button = button_.get();
  const PlayerCollision* player = player_.get();
  engine::MinimapOverlay* overlay = overlay_.get();
  if (game == nullptr || button == nullptr || player == nullptr) return;
  const LevelInfo& level = LevelOf(game->level_no);
  const engine::SceneObject* character = overlay != nullptr ? overlay->player() : nullptr;
  const float range = overlay != nullptr ? overlay->range() : 0.0f;

  total_ = level.target_count;
  open_ = 0;
  on_map_.clear();
  engine::SceneObject* nearest = nullptr;
  float nearest_distance = std::numeric_limits<float>::max();
  for (int k = 0; k < level.target_count; ++k) {
    // The kill record goes by position in the level, Animals by slot: in level 3, k = 1 is slot 9.
    if (!IsTargetOpen(*button, k)) continue;
    // Counted before the lookup, so a target whose object is gone still counts as open.
    ++open_;
    const size_t slot = static_cast<size_t>(level.slots()[static_cast<size_t>(k)]);
    engine::SceneObject* target =
        slot < player->Animals.size() ? player->Animals[slot].get() : nullptr;
    if (target == nullptr || character == nullptr) continue;
    const glm::vec3 d = target->position() - character->position();
    // Height is left out: 3 across, 4 along and 50 up is a distance of 5.
    const float distance = glm::length(glm::vec2(d.x, d.z));
    if (distance <= range) {
      on_map_.emplace_back(target);
    } else if (distance < nearest_distance) {
      nearest_distance = distance;
      nearest = target;
    }
  }
  if (overlay != nullptr) overlay->pointer = nearest;
  arrow_.reset();
  if (nearest != nullptr) {
    const glm::vec3 d = nearest->position() - character->position();
    arrow_ = glm::normalize(glm::vec2(d.x, d.z));
  }
  // Starting from -1 makes the first count differ, even when it is 0.
  if (open_ != shown_open_ && count_text) {
    count_text->text = std::to_string(open_) + " / " + std::to_string(total_);
    shown_open_ = open_;
  }
}

}  // namespace game
