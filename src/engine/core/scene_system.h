// A per-scene service with hooks into the frame (the physics world, the navigation crowd,
// the animation pass). Systems are created on first use and go with their scene.
#pragma once

namespace engine {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After the behaviours' physics steps: step the world and deliver its events.
  virtual void StepPhysics(double /*step*/) {}
  // Before the behaviours' frame steps (e.g. move navigation agents).
  virtual void BeforeFrameSteps(float /*delta*/) {}
  // The animation phase, after the late frame steps.
  virtual void Animate(float /*delta*/) {}
};

}  // namespace engine
