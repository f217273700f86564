// Draws a creature's floating health bar in the world: a dark back and a green fill whose
// length follows the fill amount of the creature's life image, turned to face the camera.
// The life image stays the game's record of the creature's life; this only shows it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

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

  // Adds the view and its two bars to `bar` (the creature's health bar object).
  static HealthBarView& Attach(engine::SceneObject& bar, engine::Image& life_image);

 protected:
  void OnStarted() override;
  void OnLateFrame() override;

 private:
  engine::Ref<engine::SceneObject> fill_;
  engine::Ref<engine::SceneObject> camera_;
  float shown_ = -1.0f;
};

}  // namespace scenes
