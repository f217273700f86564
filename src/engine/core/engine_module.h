// A service that lives for the whole run and takes part in every frame (input devices, the ad
// network). Modules see the frame before any scene step and after everything else.
#pragma once

namespace engine {

class Engine;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // The input phase, first in the frame.
  virtual void BeginFrame(Engine& /*engine*/) {}
  // After rendering and before a requested scene switch.
  virtual void EndFrame(Engine& /*engine*/) {}
};

}  // namespace engine
