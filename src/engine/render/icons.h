// Procedural sprites: what a Sprite name looks like when drawn.
//
// Shapes that stretch with their rectangle are drawn exactly by the interface shader:
//   "" / "rect" / "white" / "square"     a plain rectangle
//   "rounded" / "panel" / "button" / "bar"  a rectangle with rounded corners
//   "circle" / "dot" / "knob"            a circle (a pill in a rectangle that is not square)
//   "ring" / "frame"                     a circle outline
// Icons keep their aspect and are fitted in the middle of the rectangle. The engine's own:
//   arrow (up), arrow_left, arrow_right, arrow_down, pause, play, camera, lock, star, heart,
//   coin, close, check, home, restart, sound, mute, share, bolt, video, gear, trophy, marker
//   (a minimap pointer), wave, eye
// Words name icons with colours of their own: coins, life / health (heart), rate, settings,
// music, menu, back, next, retry, ok, yes, no, ... and "ad_emblem" (the house ads' picture).
// A game adds its own icons and words with AddSpriteVocabulary (its actions, its portraits).
//
// Names compare without regard to case, and '-' or ' ' count as '_'. Decorations are looked
// through: "button_pause" is "pause" on a button (with a dark plate when the icon has no colour
// of its own), "icon_coin" and "coin_icon" are "coin", "marker_2" is "marker"; names ending in
// _back, _backdrop, _bg or _panel are rounded panels, in _frame rings. Unknown names draw a
// plain rounded rectangle.
//
// An element's colour over the sprite's own: white (the default) shows the sprite's colour, any
// other colour takes its place; the alphas multiply.
#pragma once

#include <string>
#include <string_view>
#include <utility>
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

// An icon's shape: the signed distance at `p` in the icon's box [-1, 1]^2 (y up), negative
// inside (engine/render/icon_shapes.h has the pieces).
using IconShape = float (*)(glm::vec2 p);

// A word that sprite names may use: it shows icon or shape `shows` in `color`, on a round
// plate of that colour when `badge` is set.
struct SpriteWord {
  std::string word;
  std::string shows;
  glm::vec4 color{1.0f};
  bool badge = false;
};

// What a game adds to the engine's icons and words.
struct SpriteVocabulary {
  std::vector<std::pair<std::string, IconShape>> icons;  // name and shape
  std::vector<SpriteWord> words;
  // Endings looked through like "_icon": with "_water", "button_attack_water" draws as
  // "button_attack".
  std::vector<std::string> looked_through_suffixes;
};

// Adds to this process's icons and words; a name already known takes the new shape or look,
// so adding the same vocabulary twice changes nothing. The interface atlas draws every icon
// once, when the first renderer is made: add icons before that (an icon added later draws as
// nothing); words may come at any time.
void AddSpriteVocabulary(const SpriteVocabulary& vocabulary);

SpriteLook LookOfSprite(const Sprite& sprite);
SpriteLook LookOfSpriteName(std::string_view name);

// Every icon name, in index order.
const std::vector<std::string>& IconNames();

// Signed distance to icon `index` at `p` in the icon's box [-1, 1]^2 (y up): negative inside,
// in box units. Distances are exact for most shapes and conservative for the rest.
float IconDistance(int index, glm::vec2 p);

}  // namespace engine
