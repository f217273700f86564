// Aims a front-end screen's camera at its stage by the shape of the view: a stage framed for a
// landscape screen stands high on a phone held upright, where the menu's buttons sit over it,
// so upright the camera looks a little higher and the stage comes down under them.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace scenes {

class StageAim : public engine::Behaviour {
 public:
  glm::vec3 target{0.0f};          // looked at while the view is wider than it is tall
  glm::vec3 upright_target{0.0f};  // looked at while it is taller than it is wide

 protected:
  void OnFrame() override;
};

}  // namespace scenes
