/*
 * Turns sprite names into looks, and icons into distances that can be drawn. Each icon is a
 * function that combines simple shapes in the box [-1, 1]^2. The tables of icons, words and
 * endings load on first use into one set for the process, which AddSpriteVocabulary extends. A
 * lookup normalises the name, then Resolve tries it against words, shapes and icons, taking off
 * one decoration at a time and calling itself on the rest. The index it finds is the one
 * IconDistance takes, so an icon must keep its place in the set.
 */
#include "engine/render/icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/constants.hpp>

#include "engine/render/icon_shapes.h"
#include "engine/ui/ui_element.h"

namespace engine {

namespace {

using glm::vec2;
using namespace icon_shapes;  // NOLINT(google-build-using-namespace): the shapes' own words

// --- The icons ----------------------------------------------------------------------------

float ArrowUp(vec2 p) {
  // The shaft's top is at y = -0.38 + 0.47 = 0.09, a little above the head's base at 0.05, so the
  // two overlap and no gap shows between them.
  return Union({Polygon(p, {{-0.72f, 0.05f}, {0.72f, 0.05f}, {0.0f, 0.85f}}),
                Box(p, {0.0f, -0.38f}, {0.24f, 0.47f})});
}

float Pause(vec2 p) {
  return Union({RoundBox(p, {-0.34f, 0.0f}, {0.19f, 0.72f}, 0.06f),
                RoundBox(p, {0.34f, 0.0f}, {0.19f, 0.72f}, 0.06f)});
}

float Play(vec2 p) {
  return Polygon(p, {{-0.5f, -0.75f}, {0.75f, 0.0f}, {-0.5f, 0.75f}});
}

// A camera seen from the front: the body with its viewfinder hump and shutter button, a ringed
// lens with a glint.
float CameraIcon(vec2 p) {
  const vec2 lens{0.0f, -0.14f};
  const float body =
      Union({RoundBox(p, {0.0f, -0.14f}, {0.9f, 0.56f}, 0.16f),
             Polygon(p, {{-0.4f, 0.38f}, {0.4f, 0.38f}, {0.26f, 0.68f}, {-0.26f, 0.68f}}),
             RoundBox(p, {0.62f, 0.46f}, {0.14f, 0.08f}, 0.03f)});
  // The glass (0.27) sits in a hole cut wider (0.42), which leaves an empty ring 0.15 wide around
  // it; the glint is a small hole up and to the left of the lens's centre.
  const float glass = Subtract(Circle(p, lens, 0.27f), Circle(p, lens + vec2(-0.1f, 0.1f), 0.07f));
  return Union({Subtract(body, Circle(p, lens, 0.42f)), glass});
}

float Lock(vec2 p) {
  const float body = RoundBox(p, {0.0f, -0.32f}, {0.62f, 0.48f}, 0.1f);
  // -(p.y - 0.2) is negative above y = 0.2, so only the arch of the ring is kept. The two boxes
  // carry it down to y = 0.03, into the body, whose top is at 0.16.
  const float shackle =
      Union({Intersect(Ring(p, {0.0f, 0.22f}, 0.4f, 0.1f), -(p.y - 0.2f)),
             Box(p, {-0.4f, 0.15f}, {0.1f, 0.12f}), Box(p, {0.4f, 0.15f}, {0.1f, 0.12f})});
  const float hole =
      Union({Circle(p, {0.0f, -0.22f}, 0.13f), Box(p, {0.0f, -0.45f}, {0.06f, 0.17f})});
  return Union({Subtract(body, hole), shackle});
}

float Star(vec2 p) {
  vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting at the top: even ones are tips, odd ones notches. The
    // shift of 0.06 down balances the star in its box, as its tips reach higher than its feet: it
    // spans about -0.80 to 0.86.
    const float a = glm::radians(90.0f + 36.0f * i);
    const float r = i % 2 == 0 ? 0.92f : 0.38f;
    v[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
  }
  return Polygon(p, v, 10);
}

float Heart(vec2 p) {
  return Union({Circle(p, {-0.38f, 0.28f}, 0.44f), Circle(p, {0.38f, 0.28f}, 0.44f),
                Polygon(p, {{-0.8f, 0.12f}, {0.0f, -0.82f}, {0.8f, 0.12f}, {0.0f, 0.3f}})});
}

float Coin(vec2 p) {
  return Subtract(Subtract(Circle(p, {0.0f, 0.0f}, 0.86f), Ring(p, {0.0f, 0.0f}, 0.66f, 0.05f)),
                  RoundBox(p, {0.0f, 0.0f}, {0.1f, 0.38f}, 0.05f));
}

float Close(vec2 p) {
  return Union({Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.14f),
                Segment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.14f)});
}

float Check(vec2 p) {
  return Polyline(p, {{-0.68f, 0.02f}, {-0.2f, -0.5f}, {0.72f, 0.56f}}, 0.14f);
}

float Home(vec2 p) {
  const float house = Union({Polygon(p, {{-0.9f, 0.05f}, {0.9f, 0.05f}, {0.0f, 0.86f}}),
                             Box(p, {0.0f, -0.4f}, {0.58f, 0.46f})});
  // The door reaches down to y = -0.87, just past the wall's foot at -0.86, so no sliver of wall
  // is left under it.
  return Subtract(house, Box(p, {0.0f, -0.56f}, {0.17f, 0.31f}));
}

float Restart(vec2 p) {
  // Three quarters of a ring, open at the top right, with an arrow head at its end.
  const float ring = Ring(p, {0.0f, 0.0f}, 0.6f, 0.12f);
  const float quadrant = std::max(-p.x, -p.y);  // x > 0 and y > 0 inside
  // The head sits on the ring's cut end at the top: its base lies on x = 0, centred on the ring's
  // radius of 0.6, and it points right, clockwise.
  const float head = Polygon(p, {{0.0f, 0.92f}, {0.0f, 0.28f}, {0.42f, 0.6f}});
  return Union({Subtract(ring, quadrant), head});
}

float Speaker(vec2 p) {
  return Union({Box(p, {-0.6f, 0.0f}, {0.16f, 0.24f}),
                Polygon(p, {{-0.46f, -0.24f}, {0.02f, -0.66f}, {0.02f, 0.66f}, {-0.46f, 0.24f}})});
}

float Sound(vec2 p) {
  // Both rings are whole here; the wedge that cuts them has its tip at x = 0.12, clear of the
  // speaker's edge at x = 0.02.
  float waves = Union({Ring(p, {0.0f, 0.0f}, 0.42f, 0.07f), Ring(p, {0.0f, 0.0f}, 0.72f, 0.07f)});
  // Only the right-hand side of the rings, within +-45 degrees.
  waves = Intersect(waves, std::abs(p.y) - (p.x - 0.12f));
  return Union({Speaker(p), waves});
}

float Mute(vec2 p) {
  return Union({Speaker(p), Segment(p, {0.28f, -0.3f}, {0.82f, 0.3f}, 0.08f),
                Segment(p, {0.28f, 0.3f}, {0.82f, -0.3f}, 0.08f)});
}

float Share(vec2 p) {
  const vec2 a(0.55f, 0.6f);
  const vec2 b(-0.55f, 0.0f);
  const vec2 c(0.55f, -0.6f);
  return Union({Circle(p, a, 0.23f), Circle(p, b, 0.23f), Circle(p, c, 0.23f),
                Segment(p, a, b, 0.07f), Segment(p, b, c, 0.07f)});
}

float Bolt(vec2 p) {
  return Polygon(p, {{0.18f, 0.92f},
                     {-0.58f, -0.08f},
                     {-0.06f, -0.08f},
                     {-0.26f, -0.92f},
                     {0.58f, 0.12f},
                     {0.06f, 0.12f}});
}

float Video(vec2 p) {
  return Union({RoundBox(p, {-0.18f, 0.0f}, {0.62f, 0.46f}, 0.12f),
                Polygon(p, {{0.4f, 0.0f}, {0.92f, 0.42f}, {0.92f, -0.42f}})});
}

float Gear(vec2 p) {
  float d = Circle(p, {0.0f, 0.0f}, 0.6f);
  for (int i = 0; i < 8; ++i) {
    // The point is turned instead of the tooth, so one upright tooth serves all eight places. It
    // spans 0.54 to 0.90 from the centre and so is rooted in the disc of radius 0.6.
    d = std::min(d, RoundBox(Rotate(p, -45.0f * i), {0.0f, 0.72f}, {0.14f, 0.18f}, 0.04f));
  }
  return Subtract(d, Circle(p, {0.0f, 0.0f}, 0.25f));
}

float Trophy(vec2 p) {
  const float cup = Intersect(RoundBox(p, {0.0f, 0.3f}, {0.5f, 0.55f}, 0.45f), p.y - 0.85f);
  return Union({cup, Box(p, {0.0f, -0.35f}, {0.1f, 0.2f}),
                RoundBox(p, {0.0f, -0.7f}, {0.45f, 0.14f}, 0.04f),
                Ring(p, {-0.52f, 0.45f}, 0.22f, 0.06f), Ring(p, {0.52f, 0.45f}, 0.22f, 0.06f)});
}

float Wave(vec2 p) {
  // Farther than anything in the box, so the first segment's distance replaces it. Each of the
  // three lines is a sine approximated by 12 straight pieces, every one starting where the last
  // ended.
  float d = 1e9f;
  for (float y : {0.45f, 0.0f, -0.45f}) {
    vec2 prev(-0.85f, y);
    for (int i = 1; i <= 12; ++i) {
      const float x = -0.85f + 1.7f * static_cast<float>(i) / 12.0f;
      const vec2 q(x, y + 0.13f * std::sin(x * 7.0f));
      d = std::min(d, Segment(p, prev, q, 0.08f));
      prev = q;
    }
  }
  return d;
}

float Eye(vec2 p) {
  // Two large circles overlap in an almond: it reaches 1.05 - 0.62 = 0.43 up and down and about
  // 0.85 to each side. The iris is a hole in it with the pupil set inside.
  const float lens = Intersect(Circle(p, {0.0f, -0.62f}, 1.05f), Circle(p, {0.0f, 0.62f}, 1.05f));
  return Union({Subtract(lens, Circle(p, {0.0f, 0.0f}, 0.36f)), Circle(p, {0.0f, 0.0f}, 0.2f)});
}

// A magnifying glass with a plus: nearer or farther, nothing like a camera.
float Zoom(vec2 p) {
  const vec2 c{-0.18f, 0.18f};
  const float handle =
      Polygon(p, {{0.12f, -0.22f}, {0.24f, -0.1f}, {0.86f, -0.72f}, {0.74f, -0.84f}});
  const float plus = Union({Box(p, c, {0.3f, 0.07f}), Box(p, c, {0.07f, 0.3f})});
  return Union({Ring(p, c, 0.56f, 0.14f), handle, plus});
}

float Marker(vec2 p) {
  return Polygon(p, {{0.0f, 0.88f}, {0.62f, -0.72f}, {0.0f, -0.36f}, {-0.62f, -0.72f}});
}

// Turns the point, not the shape: the left tip (-0.85, 0) becomes (0, 0.85), the tip of ArrowUp.
// ArrowRight turns it the other way and ArrowDown mirrors y.
float ArrowLeft(vec2 p) {
  return ArrowUp({p.y, -p.x});
}
float ArrowRight(vec2 p) {
  return ArrowUp({-p.y, p.x});
}
float ArrowDown(vec2 p) {
  return ArrowUp({p.x, -p.y});
}

// The engine's own icons, in index order.
struct BuiltInIcon {
  const char* name;
  IconShape shape;
};
// The place in this table becomes the icon's index. Names are loaded as written, without
// Normalise, so they must already be in lower case with '_' or no lookup will match them.
constexpr BuiltInIcon kBuiltInIcons[] = {
    {"arrow", ArrowUp},
    {"arrow_left", ArrowLeft},
    {"arrow_right", ArrowRight},
    {"arrow_down", ArrowDown},
    {"pause", Pause},
    {"play", Play},
    {"camera", CameraIcon},
    {"zoom", Zoom},
    {"lock", Lock},
    {"star", Star},
    {"heart", Heart},
    {"coin", Coin},
    {"close", Close},
    {"check", Check},
    {"home", Home},
    {"restart", Restart},
    {"sound", Sound},
    {"mute", Mute},
    {"share", Share},
    {"bolt", Bolt},
    {"video", Video},
    {"gear", Gear},
    {"trophy", Trophy},
    {"marker", Marker},
    {"wave", Wave},
    {"eye", Eye},
};

// Also the mark of a look with no colour of its own: Resolve compares with it to decide whether a
// button needs a dark plate.
constexpr glm::vec4 kWhite{1.0f};
// The engine's own words for icons and shapes, with their colours.
struct BuiltInWord {
  const char* word;
  // Looked up by Direct alone, so it must name a shape or an icon, not another word.
  const char* shows;
  glm::vec4 color;
  bool badge;
};
// Words are tried before icons, which is how "coin" or "star" gets a colour though an icon has the
// same name. Like the icon names, these must be written in normalised form.
constexpr BuiltInWord kBuiltInWords[] = {
    {"coin", "coin", {1.00f, 0.80f, 0.22f, 1.0f}, false},
    {"coins", "coin", {1.00f, 0.80f, 0.22f, 1.0f}, false},
    {"money", "coin", {1.00f, 0.80f, 0.22f, 1.0f}, false},
    {"heart", "heart", {0.90f, 0.20f, 0.25f, 1.0f}, false},
    {"life", "heart", {0.90f, 0.20f, 0.25f, 1.0f}, false},
    {"health", "heart", {0.90f, 0.20f, 0.25f, 1.0f}, false},
    {"star", "star", {1.00f, 0.85f, 0.20f, 1.0f}, false},
    {"rate", "star", {1.00f, 0.85f, 0.20f, 1.0f}, false},
    {"trophy", "trophy", {1.00f, 0.80f, 0.22f, 1.0f}, false},
    {"cam", "camera", kWhite, false},
    {"settings", "gear", kWhite, false},
    {"music", "sound", kWhite, false},
    {"sound_on", "sound", kWhite, false},
    {"sound_off", "mute", kWhite, false},
    {"menu", "home", kWhite, false},
    {"back", "arrow_left", kWhite, false},
    {"previous", "arrow_left", kWhite, false},
    {"prev", "arrow_left", kWhite, false},
    {"left", "arrow_left", kWhite, false},
    {"next", "arrow_right", kWhite, false},
    {"right", "arrow_right", kWhite, false},
    {"retry", "restart", kWhite, false},
    {"replay", "restart", kWhite, false},
    {"locked", "lock", kWhite, false},
    {"ok", "check", kWhite, false},
    {"yes", "check", kWhite, false},
    {"no", "close", kWhite, false},
    {"cross", "close", kWhite, false},
    {"exit", "close", kWhite, false},
    {"x", "close", kWhite, false},
    {"reward", "video", kWhite, false},
    {"video_ad", "video", kWhite, false},
    {"marker", "marker", {0.30f, 0.90f, 1.00f, 1.0f}, false},
    // The house ads' emblem; a game gives it its own look.
    {"ad_emblem", "star", kWhite, false},
    {"frame", "ring", kWhite, false},
};

// Endings looked through: "coin_icon" is "coin", "button_back_action" is "button_back".
constexpr const char* kBuiltInSuffixes[] = {"_icon", "_button", "_btn", "_action", "_sprite"};

struct IconEntry {
  std::string name;
  IconShape shape;
};

// The process's icon set: the engine's own, then what the game added.
struct IconSet {
  // SpriteLook::icon is an index into this. Entries are replaced in place or appended, never
  // removed or moved, so an index once given stays good.
  std::vector<IconEntry> icons;
  std::vector<std::string> names;  // icons[i].name, for IconNames()
  std::vector<SpriteWord> words;
  std::vector<std::string> suffixes;
};

// Built on the first call, so it is ready however early it is asked for. The reference is to the
// one shared set, and nothing locks it: additions must not overlap lookups on another thread.
IconSet& Set() {
  static IconSet set = [] {
    IconSet s;
    for (const BuiltInIcon& icon : kBuiltInIcons) {
      s.icons.push_back({icon.name, icon.shape});
      s.names.emplace_back(icon.name);
    }
    for (const BuiltInWord& w : kBuiltInWords)
      s.words.push_back({w.word, w.shows, w.color, w.badge});
    for (const char* suffix : kBuiltInSuffixes) s.suffixes.emplace_back(suffix);
    return s;
  }();
  return set;
}

// Gives the form in which names are stored and compared: "Coin-Icon" becomes "coin_icon".
std::string Normalise(std::string_view name) {
  std::string n;
  n.reserve(name.size());
  for (char c : name) {
    if (c == '-' || c == ' ') {
      n += '_';
    } else {
      // The cast is needed because std::tolower is undefined for negative values, which a plain
      // char can hold for bytes outside ASCII.
      n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return n;
}

}  // namespace

void AddSpriteVocabulary(const SpriteVocabulary& vocabulary) {
  IconSet& set = Set();
  for (const auto& [raw_name, shape] : vocabulary.icons) {
    const std::string name = Normalise(raw_name);
    auto same = std::find_if(set.icons.begin(), set.icons.end(),
                             [&](const IconEntry& e) { return e.name == name; });
    if (same != set.icons.end()) {
      // Only the shape changes, so the icon keeps its index and `names` needs no new entry.
      same->shape = shape;
    } else {
      set.icons.push_back({name, shape});
      // Grows together with `icons`, so that the same index fits both.
      set.names.push_back(name);
    }
  }
  // Taken by value, as the word is normalised before it is compared and stored.
  for (SpriteWord word : vocabulary.words) {
    word.word = Normalise(word.word);
    word.shows = Normalise(word.shows);
    auto same = std::find_if(set.words.begin(), set.words.end(),
                             [&](const SpriteWord& w) { return w.word == word.word; });
    if (same != set.words.end()) {
      *same = word;
    } else {
      set.words.push_back(word);
    }
  }
  for (const std::string& raw : vocabulary.looked_through_suffixes) {
    const std::string suffix = Normalise(raw);
    // A repeated ending is skipped. New ones go last, and Resolve takes the first that fits.
    if (std::find(set.suffixes.begin(), set.suffixes.end(), suffix) == set.suffixes.end()) {
      set.suffixes.push_back(suffix);
    }
  }
}

// Refers to the live list: adding icons later lengthens it and may move its strings, so don't hold
// on to its elements across AddSpriteVocabulary.
const std::vector<std::string>& IconNames() {
  return Set().names;
}

float IconDistance(int index, glm::vec2 p) {
  const std::vector<IconEntry>& icons = Set().icons;
  // An unknown index is far outside any shape, so it draws as nothing.
  if (index < 0 || index >= static_cast<int>(icons.size())) return 1e9f;
  return icons[static_cast<size_t>(index)].shape(p);
}

namespace {

using Shape = SpriteLook::Shape;

// Matches whole names only, with no decoration taken off. It sets the shape, and the index for an
// icon, but leaves the colour alone; on false `look` is untouched. Shape names come first, so an
// added icon called "ring" or "dot" would not be reached.
bool Direct(const std::string& n, SpriteLook* look) {
  if (n.empty() || n == "rect" || n == "white" || n == "square" || n == "background") {
    look->shape = Shape::kRect;
    return true;
  }
  if (n == "rounded" || n == "rounded_rect" || n == "panel" || n == "button" || n == "bar") {
    look->shape = Shape::kRounded;
    return true;
  }
  if (n == "circle" || n == "dot" || n == "knob") {
    look->shape = Shape::kCircle;
    return true;
  }
  if (n == "ring") {
    look->shape = Shape::kRing;
    return true;
  }
  const std::vector<IconEntry>& icons = Set().icons;
  for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
    if (n == icons[static_cast<size_t>(i)].name) {
      look->shape = Shape::kIcon;
      look->icon = i;
      return true;
    }
  }
  return false;
}

// The name must be longer than the ending, so something is left once it is cut off: "_icon" by
// itself does not end with "_icon" here. StartsWith keeps the same rule.
bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool StartsWith(const std::string& s, std::string_view head) {
  return s.size() > head.size() && s.compare(0, head.size(), head) == 0;
}

// Finds the look of a normalised name; on false `look` is unchanged. The order of the rules
// matters, as the first that fits mostly decides. "button_coin_icon" drops "button_", then
// "_icon", and meets the word "coin"; back in the button rule its gold is kept, as it is not
// white.
bool Resolve(const std::string& n, SpriteLook* look, int depth) {
  // Each level takes off one decoration, so a name can shed six before it counts as unknown.
  if (depth > 6) return false;
  for (const SpriteWord& word : Set().words) {
    // A word whose `shows` is not known is passed over, and the name goes on to the rules below.
    if (n == word.word && Direct(word.shows, look)) {
      look->color = word.color;
      look->badge = word.badge;
      return true;
    }
  }
  if (Direct(n, look)) return true;
  // Numbered variants: "marker_2".
  const size_t cut = n.find_last_not_of("0123456789");
  if (cut != std::string::npos && cut + 1 < n.size() &&
      (n[cut] == '_' || std::isalpha(static_cast<unsigned char>(n[cut])))) {
    const std::string base = n.substr(0, n[cut] == '_' ? cut : cut + 1);
    // A failure here does not end the search: with an icon called "a2", "icon_a2" fails as
    // "icon_a" but is found once "icon_" is taken off.
    if (Resolve(base, look, depth + 1)) return true;
  }
  for (std::string_view head : {"icon_", "sprite_", "ui_", "img_", "image_"}) {
    if (StartsWith(n, head)) return Resolve(n.substr(head.size()), look, depth + 1);
  }
  if (StartsWith(n, "button_") || StartsWith(n, "btn_")) {
    // Cutting after the first '_' serves both "button_" and "btn_".
    const std::string rest = n.substr(n.find('_') + 1);
    if (!Resolve(rest, look, depth + 1)) return false;
    if (rest == "panel" || rest == "rect" || rest == "rounded") {
      look->color = {0.93f, 0.56f, 0.16f, 1.0f};  // a plain button
    } else if (look->color == kWhite) {
      look->color = {0.14f, 0.18f, 0.16f, 0.85f};  // a dark plate for a white icon
    }
    return true;
  }
  // Comes after the button rule, so in "button_back_action" the button is taken off first, then
  // "_action", leaving the word "back".
  for (const std::string& tail : Set().suffixes) {
    if (EndsWith(n, tail)) return Resolve(n.substr(0, n.size() - tail.size()), look, depth + 1);
  }
  // Reached only when no word or earlier rule took the name: "icon_back" is the arrow of the word
  // "back", while "shop_back" is a panel.
  for (std::string_view tail : {"_back", "_backdrop", "_bg", "_panel", "_background"}) {
    if (EndsWith(n, tail)) {
      look->shape = Shape::kRounded;
      return true;
    }
  }
  if (EndsWith(n, "_frame") || EndsWith(n, "_ring")) {
    look->shape = Shape::kRing;
    return true;
  }
  if (StartsWith(n, "bar_")) {
    look->shape = Shape::kRounded;
    return true;
  }
  return false;
}

}  // namespace

// Searches afresh on each call and keeps no result, so a word added later shows from the next
// lookup on.
SpriteLook LookOfSpriteName(std::string_view name) {
  SpriteLook look;
  if (!Resolve(Normalise(name), &look, 0)) look = SpriteLook{};  // unknown: a rounded rectangle
  return look;
}

// Only the name decides the look; nothing else in the sprite is read.
SpriteLook LookOfSprite(const Sprite& sprite) {
  return LookOfSpriteName(sprite.name);
}

}  // namespace engine
