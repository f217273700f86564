// Draws a creature's floating health bar in the world: a dark back and a green fill whose
// length follows the fill amount of the creature's life image, turned to face the camera.
// The life image stays the game's record of the creature's life; this only shows it.
//
// A bar that would land on the screen under the interface (the banner and the timer below it,
// the minimap) is drawn just below what it meets instead, so the player can always read it:
// near the camera on the ray through that place, scaled to look as it would, so the ground and
// the creatures never hide it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_layout.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace scenes {

class HealthBarView : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> life;  // the image whose fill amount is shown
  float width = 1.8f;               // world units at a full bar
  float thickness = 0.22f;
  // The screen rectangles (pixels, origin bottom left) the bar keeps clear of on a screen of
  // the given size; none when unset.
  std::function<std::vector<engine::ScreenRect>(glm::ivec2 screen)> keep_clear_of;

  // Adds the view and its two bars to `bar` (the creature's health bar object).
  static HealthBarView& Attach(engine::SceneObject& bar, engine::Image& life_image);

  // Where a bar centred at `centre` with `half_size` (screen pixels) goes so that it lies
  // under none of `covers`: where it is when clear, else just below the covers it meets,
  // `gap` pixels under the lowest of them.
  static glm::vec2 ClearOf(glm::vec2 centre, glm::vec2 half_size,
                           const std::vector<engine::ScreenRect>& covers, float gap);

 protected:
  void OnStarted() override;
  void OnLateFrame() override;

 private:
  void KeepClear();

  glm::vec3 rest_position_{0.0f};  // the bar's own place above the creature
  glm::vec3 rest_scale_{1.0f};
  engine::Ref<engine::SceneObject> fill_;
  engine::Ref<engine::SceneObject> camera_;
  float shown_ = -1.0f;
};

}  // namespace scenes
