/*
 * Puts every newly created light on its scene's RenderSet light list.
 */
#include "engine/render/light.h"

#include "engine/core/scene.h"
#include "engine/render/render_set.h"

namespace engine {

void Light::OnCreated() {
  scene().System<RenderSet>().lights.Add(this);
}

}  // namespace engine
