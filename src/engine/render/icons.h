// Procedural sprites: what a Sprite name looks like when drawn.
//
// Shapes that stretch with their rectangle are drawn exactly by the interface shader:
//   "" / "rect" / "white" / "bar"     a plain rectangle
//   "rounded" / "panel" / "button"    a rectangle with rounded corners
//   "circle" / "dot" / "knob"         a circle (a pill in a rectangle that is not square)
//   "ring"                            a circle outline
// Icons keep their aspect and are fitted in the middle of the rectangle:
//   arrow (up), arrow_left, arrow_right, arrow_down, claw, paw, bite, pause, play, camera,
//   lock, star, heart, coin, close, check, home, restart, sound, mute, share, bolt, dino,
//   video, gear, trophy, marker (a minimap pointer)
// Names compare without regard to case, and '-' or ' ' count as '_' ("Arrow-Left"). A name
// ending in "_icon" or starting with "icon_" is the same as the bare name. Unknown names draw
// a plain rounded rectangle. A numbered variant ("marker_2", "paw-3") of a known name looks like
// that name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Sprite;

struct SpriteLook {
  enum class Shape { kRect, kRounded, kCircle, kRing, kIcon };
  Shape shape = Shape::kRounded;
  int icon = -1;  // index into IconNames() when shape is kIcon
};

SpriteLook LookOfSprite(const Sprite& sprite);
SpriteLook LookOfSpriteName(std::string_view name);

// Every icon name, in index order.
const std::vector<std::string>& IconNames();

// Signed distance to icon `index` at `p` in the icon's box [-1, 1]^2 (y up): negative inside,
// in box units. Distances are exact for most shapes and conservative for the rest.
float IconDistance(int index, glm::vec2 p);

}  // namespace engine
