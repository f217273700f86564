// The menu theme on the front-end screens (splash, menu, shop, level selection, loading): it
// starts with the first of them and runs on, without a restart, from one to the next.
#pragma once

#include "engine/core/behaviour.h"

namespace scenes {

class FrontEndMusic : public engine::Behaviour {
 protected:
  void OnStarted() override;
};

// Adds the music to a front-end scene, on an object of its own.
void AddFrontEndMusic(engine::Scene& scene);

}  // namespace scenes
