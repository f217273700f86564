// The looks of the hunted kinds that the levels' targets are made of, one row a species (the
// species column of the member table, creature_members.h): its model, the scale its model is
// drawn at, and the capsule it moves in.
#pragma once

#include <string_view>

#include "scenes/models/dinosaur_model.h"

namespace scenes {

struct HuntedLook {
  std::string_view species;  // "Anky", "Comp", ...
  CreatureStyle style;
  float model_scale = 1.0f;
  float radius = 0.5f;  // the capsule's
  float height = 2.0f;  // the capsule's, and where the health bar floats
};

// The look of a species, or nullptr when it has none.
const HuntedLook* HuntedLookOf(std::string_view species);

}  // namespace scenes
