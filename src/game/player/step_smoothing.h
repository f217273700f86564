// Draws the character between physics steps. The character moves only in fixed physics steps
// (50 a second), so at 60 frames a second every sixth frame would show it standing still; this
// places its model (the first child) where it stands between the last two steps, by how far
// the frame's time reaches into the next step. The simulation itself is untouched: only the
// model's own placement under the character changes, and the follow camera follows the model.
//
// Add it after the movement component, so its physics step sees where the move ended.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace game {

class StepSmoothing : public engine::Behaviour {
 protected:
  void OnStarted() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  glm::vec3 before_{0.0f};  // where the character stood after the step before the last
  glm::vec3 after_{0.0f};   // after the last step
  glm::vec3 rest_{0.0f};    // the model's own local position
};

}  // namespace game
