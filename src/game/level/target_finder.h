// What the player has to find the level's targets with: the count of targets still open on
// the HUD ("2 / 3"), and the minimap's arrow at its rim towards the nearest open target that
// the map is too small to show. The markers of the targets within the map's range show on
// the map itself.
//
// It sits on the minimap object, so it works while the minimap is shown (during play) and
// rests while it is hidden. It finds its partners once, when it starts: the level controller
// (the level number), the kill record (PlayerButton), the creature slots (PlayerCollision),
// the minimap overlay on its own object and the count text. Every frame it reads the kill
// record again, so the count and the arrow follow each kill in the frame it is recorded.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/minimap.h"
#include "engine/ui/text.h"

namespace game {

class GameManager;
class PlayerButton;
class PlayerCollision;

class TargetFinder : public engine::Behaviour {
 public:
  // Scene: the text that shows "open / total".
  engine::Ref<engine::Text> count_text;

  // --- What the player sees, as of the last frame step --------------------------------------
  int open_targets() const { return open_; }
  int total_targets() const { return total_; }
  // The open targets within the map's range (each shows as a marker on the map).
  const std::vector<engine::Ref<engine::SceneObject>>& on_map() const { return on_map_; }
  // The way the rim arrow points, as a direction on the ground (world x, z), or nothing when
  // there is no arrow (every open target is on the map, or none is left). The arrow shows the
  // way only, not how far.
  std::optional<glm::vec2> arrow() const { return arrow_; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  engine::Ref<GameManager> game_;
  engine::Ref<PlayerButton> button_;
  engine::Ref<PlayerCollision> player_;
  engine::Ref<engine::MinimapOverlay> overlay_;
  int open_ = 0;
  int total_ = 0;
  int shown_open_ = -1;
  std::vector<engine::Ref<engine::SceneObject>> on_map_;
  std::optional<glm::vec2> arrow_;
};

}  // namespace game
