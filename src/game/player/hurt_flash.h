// The player's hurt on screen: a red wash over the whole view that flashes up each time the
// life bar drops and fades in a moment. It never takes the pointer, so the controls under it
// keep working while it shows.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace game {

class GameManager;

class HurtFlash : public engine::Image {
 public:
  // How strong the flash is at a bite (alpha) and how fast it fades (alpha per second).
  float strength = 0.4f;
  float fade = 1.6f;

  bool BlocksPointer() const override { return false; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  engine::Ref<GameManager> game_;
  float last_life_ = -1.0f;
};

}  // namespace game
