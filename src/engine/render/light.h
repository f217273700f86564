// The sun and the sky of a scene: one directional light, shining along its object's forward
// axis, with its shadows, the ambient light, the sky gradient and the fog. The first active
// Light of the scene is used; without one the renderer uses these defaults with a sun high in
// the south-west.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class Light : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.95f, 0.86f};
  float intensity = 1.0f;
  // Ambient light from the sky (above) and bounced from the ground (below).
  glm::vec3 ambient_sky{0.42f, 0.48f, 0.58f};
  glm::vec3 ambient_ground{0.30f, 0.27f, 0.22f};

  bool shadows = true;
  float shadow_distance = 70.0f;  // world units in front of the camera that get shadows
  float shadow_strength = 0.7f;   // 0 = no darkening, 1 = black shadows

  // The sky gradient: straight up, at the horizon, and below it.
  glm::vec3 sky_zenith{0.24f, 0.45f, 0.78f};
  glm::vec3 sky_horizon{0.72f, 0.82f, 0.90f};
  glm::vec3 sky_ground{0.45f, 0.47f, 0.44f};
  float sun_size = 1.0f;  // 0 hides the sun disc
  // Clouds drifting overhead: the share of the sky they cover (0: a clear sky) and their
  // colour in the light.
  float cloud_cover = 0.0f;
  glm::vec3 cloud_color{0.96f, 0.96f, 0.97f};

  // Exponential fog towards the horizon colour; 0 switches it off.
  float fog_density = 0.0045f;

 protected:
  void OnCreated() override;  // joins the scene's RenderSet
};

}  // namespace engine
