// A mesh renderer: draws its object's mesh. This is the model the game reads and writes; how
// the mesh is drawn is the renderer's business.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Whether an object is drawn and whether it casts a shadow.
enum class ShadowCasting {
  kOn,           // drawn, casts shadows (the default)
  kOff,          // drawn, casts no shadow
  kShadowsOnly,  // not drawn, but its shadow still falls
};

class MeshRenderer : public Behaviour {
 public:
  ShadowCasting shadow_casting = ShadowCasting::kOn;
  bool receive_shadows = true;

  // Whether the object itself is drawn (a shadows-only object is not).
  bool drawn() const { return shadow_casting != ShadowCasting::kShadowsOnly; }
};

}  // namespace engine
