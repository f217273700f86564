// Procedural sprites: what a Sprite name looks like when drawn.
//
// Shapes that stretch with their rectangle are drawn exactly by the interface shader:
//   "" / "rect" / "white" / "square"     a plain rectangle
//   "rounded" / "panel" / "button" / "bar"  a rectangle with rounded corners
//   "circle" / "dot" / "knob"            a circle (a pill in a rectangle that is not square)
//   "ring" / "frame"                     a circle outline
// Icons keep their aspect and are fitted in the middle of the rectangle:
//   arrow (up), arrow_left, arrow_right, arrow_down, claw, paw, bite, pause, play, camera,
//   lock, star, heart, coin, close, check, home, restart, sound, mute, share, bolt, dino,
//   video, gear, trophy, marker (a minimap pointer), wave, eye
// Game words name icons with their own colours: attack (claw, red), walk (paw, blue), run
// (bolt), swim (wave), creep / sneak (eye), eat (bite), jump (arrow), portrait (a dino on a
// round badge), coins, life / health (heart), rate, settings, music, menu, back, next, retry...
//
// Names compare without regard to case, and '-' or ' ' count as '_'. Decorations are looked
// through: "button_attack" is "attack" on a button (with a dark plate when the icon has no
// colour of its own), "icon_coin" and "coin_icon" are "coin", "marker_2" is "marker",
// "button_attack_water" is "attack"; names ending in _back, _backdrop, _bg or _panel are
// rounded panels, in _frame rings. Unknown names draw a plain rounded rectangle.
//
// An element's colour over the sprite's own: white (the default) shows the sprite's colour, any
// other colour takes its place; the alphas multiply.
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
  int icon = -1;          // index into IconNames() when shape is kIcon
  glm::vec4 color{1.0f};  // the sprite's own colour (a button's plate)
  bool badge = false;     // an icon drawn on a round plate of `color`
};

SpriteLook LookOfSprite(const Sprite& sprite);
SpriteLook LookOfSpriteName(std::string_view name);

// Every icon name, in index order.
const std::vector<std::string>& IconNames();

// Signed distance to icon `index` at `p` in the icon's box [-1, 1]^2 (y up): negative inside,
// in box units. Distances are exact for most shapes and conservative for the rest.
float IconDistance(int index, glm::vec2 p);

}  // namespace engine
