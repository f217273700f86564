// The minimap camera: late in every frame it looks straight down, turned so that the top of
// the map points where the player is heading. Its position is left alone.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class MinimapCam : public engine::Behaviour {
 public:
  // The object whose heading the minimap follows. Nothing happens while it is empty.
  engine::Ref<engine::SceneObject> player;

 protected:
  void OnLateFrame() override;
};

}  // namespace game
