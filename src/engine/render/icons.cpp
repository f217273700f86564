#include "engine/render/icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/constants.hpp>

#include "engine/ui/ui_element.h"

namespace engine {

namespace {

using glm::vec2;

// --- Signed distance primitives (negative inside) -------------------------------------------

float Circle(vec2 p, vec2 c, float r) {
  return glm::length(p - c) - r;
}

float Box(vec2 p, vec2 c, vec2 half) {
  const vec2 d = glm::abs(p - c) - half;
  return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
  return Box(p, c, half - vec2(r)) - r;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float Polyline(vec2 p, std::initializer_list<vec2> points, float r) {
  float d = 1e9f;
  const vec2* prev = nullptr;
  for (const vec2& q : points) {
    if (prev) d = std::min(d, Segment(p, *prev, q, r));
    prev = &q;
  }
  return d;
}

float Ring(vec2 p, vec2 c, float r, float thickness) {
  return std::abs(glm::length(p - c) - r) - thickness;
}

// Exact distance to a simple polygon (convex or not).
float Polygon(vec2 p, const vec2* v, int n) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Polygon(vec2 p, std::initializer_list<vec2> v) {
  return Polygon(p, v.begin(), static_cast<int>(v.size()));
}

vec2 Rotate(vec2 p, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Union(std::initializer_list<float> ds) {
  return *std::min_element(ds.begin(), ds.end());
}
float Subtract(float a, float b) {
  return std::max(a, -b);
}
float Intersect(float a, float b) {
  return std::max(a, b);
}

// --- The icons ----------------------------------------------------------------------------

float ArrowUp(vec2 p) {
  return Union({Polygon(p, {{-0.72f, 0.05f}, {0.72f, 0.05f}, {0.0f, 0.85f}}),
                Box(p, {0.0f, -0.38f}, {0.24f, 0.47f})});
}

float Claw(vec2 p) {
  float d = 1e9f;
  for (int i = -1; i <= 1; ++i) {
    const float x = 0.42f * i;
    d = std::min(
        d, Polyline(
               p, {{x - 0.42f, -0.78f}, {x - 0.12f, -0.25f}, {x + 0.12f, 0.3f}, {x + 0.22f, 0.82f}},
               0.085f + 0.02f * (1 - std::abs(i))));
  }
  return d;
}

float Paw(vec2 p) {
  return Union({RoundBox(p, {0.0f, -0.38f}, {0.42f, 0.32f}, 0.3f), Circle(p, {-0.64f, 0.12f}, 0.2f),
                Circle(p, {-0.25f, 0.5f}, 0.21f), Circle(p, {0.25f, 0.5f}, 0.21f),
                Circle(p, {0.64f, 0.12f}, 0.2f)});
}

float Bite(vec2 p) {
  float d = Union({RoundBox(p, {0.0f, 0.62f}, {0.85f, 0.16f}, 0.1f),
                   RoundBox(p, {0.0f, -0.62f}, {0.85f, 0.16f}, 0.1f)});
  for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) {
    d = std::min(d, Polygon(p, {{x - 0.18f, 0.5f}, {x + 0.18f, 0.5f}, {x, 0.02f}}));
  }
  for (float x : {-0.4f, 0.0f, 0.4f}) {
    d = std::min(d, Polygon(p, {{x - 0.18f, -0.5f}, {x, -0.04f}, {x + 0.18f, -0.5f}}));
  }
  return d;
}

float Pause(vec2 p) {
  return Union({RoundBox(p, {-0.34f, 0.0f}, {0.19f, 0.72f}, 0.06f),
                RoundBox(p, {0.34f, 0.0f}, {0.19f, 0.72f}, 0.06f)});
}

float Play(vec2 p) {
  return Polygon(p, {{-0.5f, -0.75f}, {0.75f, 0.0f}, {-0.5f, 0.75f}});
}

float CameraIcon(vec2 p) {
  const float body = Union({RoundBox(p, {0.0f, -0.12f}, {0.88f, 0.55f}, 0.14f),
                            RoundBox(p, {-0.28f, 0.5f}, {0.26f, 0.14f}, 0.05f)});
  return Union(
      {Subtract(body, Circle(p, {0.05f, -0.12f}, 0.38f)), Circle(p, {0.05f, -0.12f}, 0.22f)});
}

float Lock(vec2 p) {
  const float body = RoundBox(p, {0.0f, -0.32f}, {0.62f, 0.48f}, 0.1f);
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
  return Subtract(house, Box(p, {0.0f, -0.56f}, {0.17f, 0.31f}));
}

float Restart(vec2 p) {
  // Three quarters of a ring, open at the top right, with an arrow head at its end.
  const float ring = Ring(p, {0.0f, 0.0f}, 0.6f, 0.12f);
  const float quadrant = std::max(-p.x, -p.y);  // x > 0 and y > 0 inside
  const float head = Polygon(p, {{0.0f, 0.92f}, {0.0f, 0.28f}, {0.42f, 0.6f}});
  return Union({Subtract(ring, quadrant), head});
}

float Speaker(vec2 p) {
  return Union({Box(p, {-0.6f, 0.0f}, {0.16f, 0.24f}),
                Polygon(p, {{-0.46f, -0.24f}, {0.02f, -0.66f}, {0.02f, 0.66f}, {-0.46f, 0.24f}})});
}

float Sound(vec2 p) {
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

float Dino(vec2 p) {
  // A dinosaur's head in profile, jaw open, facing right.
  const float head = Polygon(p, {{-0.88f, -0.2f},
                                 {-0.7f, 0.3f},
                                 {-0.2f, 0.62f},
                                 {0.45f, 0.58f},
                                 {0.88f, 0.3f},
                                 {0.9f, 0.08f},
                                 {0.25f, 0.02f},
                                 {0.3f, -0.16f},
                                 {0.8f, -0.3f},
                                 {0.62f, -0.52f},
                                 {-0.25f, -0.62f},
                                 {-0.88f, -0.62f}});
  return Subtract(head, Circle(p, {0.1f, 0.34f}, 0.09f));
}

float Video(vec2 p) {
  return Union({RoundBox(p, {-0.18f, 0.0f}, {0.62f, 0.46f}, 0.12f),
                Polygon(p, {{0.4f, 0.0f}, {0.92f, 0.42f}, {0.92f, -0.42f}})});
}

float Gear(vec2 p) {
  float d = Circle(p, {0.0f, 0.0f}, 0.6f);
  for (int i = 0; i < 8; ++i) {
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
  const float lens = Intersect(Circle(p, {0.0f, -0.62f}, 1.05f), Circle(p, {0.0f, 0.62f}, 1.05f));
  return Union({Subtract(lens, Circle(p, {0.0f, 0.0f}, 0.36f)), Circle(p, {0.0f, 0.0f}, 0.2f)});
}

float Marker(vec2 p) {
  return Polygon(p, {{0.0f, 0.88f}, {0.62f, -0.72f}, {0.0f, -0.36f}, {-0.62f, -0.72f}});
}

using IconFn = float (*)(vec2);
struct IconEntry {
  const char* name;
  IconFn fn;
};

float ArrowLeft(vec2 p) {
  return ArrowUp({p.y, -p.x});
}
float ArrowRight(vec2 p) {
  return ArrowUp({-p.y, p.x});
}
float ArrowDown(vec2 p) {
  return ArrowUp({p.x, -p.y});
}

constexpr IconEntry kIcons[] = {
    {"arrow", ArrowUp},
    {"arrow_left", ArrowLeft},
    {"arrow_right", ArrowRight},
    {"arrow_down", ArrowDown},
    {"claw", Claw},
    {"paw", Paw},
    {"bite", Bite},
    {"pause", Pause},
    {"play", Play},
    {"camera", CameraIcon},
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
    {"dino", Dino},
    {"video", Video},
    {"gear", Gear},
    {"trophy", Trophy},
    {"marker", Marker},
    {"wave", Wave},
    {"eye", Eye},
};
constexpr int kIconCount = static_cast<int>(sizeof(kIcons) / sizeof(kIcons[0]));

std::string Normalise(std::string_view name) {
  std::string n;
  n.reserve(name.size());
  for (char c : name) {
    if (c == '-' || c == ' ') {
      n += '_';
    } else {
      n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return n;
}

}  // namespace

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const IconEntry& e : kIcons) all.emplace_back(e.name);
    return all;
  }();
  return names;
}

float IconDistance(int index, glm::vec2 p) {
  if (index < 0 || index >= kIconCount) return 1e9f;
  return kIcons[index].fn(p);
}

namespace {

using Shape = SpriteLook::Shape;

// Game words: the icon (or shape) they show and its own colour.
struct NamedLook {
  const char* name;
  const char* base;
  glm::vec4 color;
  bool badge;
};
constexpr glm::vec4 kWhite{1.0f};
constexpr NamedLook kNamed[] = {
    {"attack", "claw", {0.80f, 0.22f, 0.15f, 0.92f}, false},
    {"walk", "paw", {0.20f, 0.45f, 0.80f, 0.92f}, false},
    {"run", "bolt", {0.20f, 0.45f, 0.80f, 0.92f}, false},
    {"swim", "wave", {0.10f, 0.55f, 0.70f, 0.92f}, false},
    {"creep", "eye", {0.45f, 0.30f, 0.65f, 0.92f}, false},
    {"sneak", "eye", {0.45f, 0.30f, 0.65f, 0.92f}, false},
    {"eat", "bite", {0.88f, 0.55f, 0.15f, 0.92f}, false},
    {"jump", "arrow", {0.25f, 0.60f, 0.30f, 0.92f}, false},
    {"portrait", "dino", {0.96f, 0.88f, 0.66f, 1.0f}, true},
    {"avatar", "dino", {0.96f, 0.88f, 0.66f, 1.0f}, true},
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
    {"player", "marker", {0.30f, 0.90f, 1.00f, 1.0f}, false},
    {"marker", "marker", {0.30f, 0.90f, 1.00f, 1.0f}, false},
    {"enemy", "circle", {1.00f, 0.35f, 0.20f, 1.0f}, false},
    {"frame", "ring", kWhite, false},
};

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
  for (int i = 0; i < kIconCount; ++i) {
    if (n == kIcons[i].name) {
      look->shape = Shape::kIcon;
      look->icon = i;
      return true;
    }
  }
  return false;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool StartsWith(const std::string& s, std::string_view head) {
  return s.size() > head.size() && s.compare(0, head.size(), head) == 0;
}

bool Resolve(const std::string& n, SpriteLook* look, int depth) {
  if (depth > 6) return false;
  for (const NamedLook& named : kNamed) {
    if (n == named.name && Direct(named.base, look)) {
      look->color = named.color;
      look->badge = named.badge;
      return true;
    }
  }
  if (Direct(n, look)) return true;
  // Numbered variants: "marker_2".
  const size_t cut = n.find_last_not_of("0123456789");
  if (cut != std::string::npos && cut + 1 < n.size() &&
      (n[cut] == '_' || std::isalpha(static_cast<unsigned char>(n[cut])))) {
    const std::string base = n.substr(0, n[cut] == '_' ? cut : cut + 1);
    if (Resolve(base, look, depth + 1)) return true;
  }
  for (std::string_view head : {"icon_", "sprite_", "ui_", "img_", "image_"}) {
    if (StartsWith(n, head)) return Resolve(n.substr(head.size()), look, depth + 1);
  }
  if (StartsWith(n, "button_") || StartsWith(n, "btn_")) {
    const std::string rest = n.substr(n.find('_') + 1);
    if (!Resolve(rest, look, depth + 1)) return false;
    if (rest == "panel" || rest == "rect" || rest == "rounded") {
      look->color = {0.93f, 0.56f, 0.16f, 1.0f};  // a plain button
    } else if (look->color == kWhite) {
      look->color = {0.14f, 0.18f, 0.16f, 0.85f};  // a dark plate for a white icon
    }
    return true;
  }
  for (std::string_view tail :
       {"_icon", "_button", "_btn", "_water", "_land", "_action", "_sprite"}) {
    if (EndsWith(n, tail)) return Resolve(n.substr(0, n.size() - tail.size()), look, depth + 1);
  }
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

SpriteLook LookOfSpriteName(std::string_view name) {
  SpriteLook look;
  if (!Resolve(Normalise(name), &look, 0)) look = SpriteLook{};  // unknown: a rounded rectangle
  return look;
}

SpriteLook LookOfSprite(const Sprite& sprite) {
  return LookOfSpriteName(sprite.name);
}

}  // namespace engine
