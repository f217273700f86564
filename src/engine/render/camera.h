// A camera: what the renderer draws from. Several cameras can be active; they draw in order of
// `depth`, each into its viewport (a share of the window, origin bottom left). A camera with
// `minimap_output` draws into the minimap overlay's texture instead of the window.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  // At least this much is seen across (degrees; 0: no minimum): on a narrow screen the
  // vertical field widens, so what the camera frames stays in view when a phone stands upright.
  float min_horizontal_field_of_view = 0.0f;
  float near_plane = 0.1f;
  float far_plane = 600.0f;
  bool orthographic = false;
  float orthographic_half_height = 20.0f;      // world units, when orthographic
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as shares of the window
  int depth = 0;
  bool clear_sky = true;  // draw the sky behind; otherwise clear to `clear_color`
  glm::vec4 clear_color{0.0f, 0.0f, 0.0f, 1.0f};
  bool minimap_output = false;
  // Pixels of the window area the camera last drew into (zero before its first frame), so
  // behaviours can place what they show by where it lands on the screen.
  glm::ivec2 drawn_size{0};
  // Added to the view as it is drawn, in the camera's own axes (x right, y up, z ahead): a
  // shake. The camera's transform stays as it is.
  glm::vec3 shake{0.0f};

 protected:
  void OnCreated() override;  // joins the scene's RenderSet
};

}  // namespace engine
