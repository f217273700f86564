/*
 * Draws the game's icons as distance functions and hands them to the engine with the sprite words
 * that pick them. A shape takes a point, y upwards, and returns a value that is negative inside
 * and positive outside, so a minimum joins parts and a maximum keeps their overlap. AddGameIcons
 * passes the functions themselves, and each word pairs an icon's name with a colour.
 */
#include "scenes/game_icons.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/icon_shapes.h"
#include "engine/render/icons.h"

namespace scenes {

namespace {

using glm::vec2;
using namespace engine::icon_shapes;  // NOLINT(google-build-using-namespace): the shapes' words

float Claw(vec2 p) {
  float d = 1e9f;
  for (int i = -1; i <= 1; ++i) {
    const float x = 0.42f * i;
    // The middle stroke gets 0.105 and the outer two 0.085, so the middle one is thickest.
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
  // The lower teeth sit midway between the upper ones, and the tips stop at -0.04 and 0.02, so a
  // thin gap stays between the rows.
  for (float x : {-0.4f, 0.0f, 0.4f}) {
    d = std::min(d, Polygon(p, {{x - 0.18f, -0.5f}, {x, -0.04f}, {x + 0.18f, -0.5f}}));
  }
  return d;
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

// A tyrannosaur in profile, facing right: the silhouette on the painted backdrops.
float Rex(vec2 p) {
  const float body = Polygon(
      p, {{-0.98f, 0.05f}, {-0.5f, 0.22f}, {-0.1f, 0.36f},  {0.25f, 0.42f},   {0.45f, 0.56f},
          {0.6f, 0.72f},   {0.95f, 0.63f}, {0.97f, 0.5f},   {0.75f, 0.43f},   {0.62f, 0.37f},
          {0.5f, 0.3f},    {0.42f, 0.1f},  {0.25f, -0.05f}, {0.16f, -0.2f},   {0.22f, -0.55f},
          {0.34f, -0.78f}, {0.04f, -0.8f}, {0.0f, -0.5f},   {-0.24f, -0.14f}, {-0.55f, 0.0f}});
  const float far_leg = Polygon(p, {{-0.22f, -0.05f},
                                    {0.0f, -0.1f},
                                    {-0.12f, -0.5f},
                                    {-0.02f, -0.79f},
                                    {-0.3f, -0.8f},
                                    {-0.32f, -0.5f}});
  const float arm = Segment(p, {0.42f, 0.14f}, {0.54f, 0.02f}, 0.035f);
  // The far leg and the arm both start inside the body's outline, so the union leaves no gap at
  // hip or shoulder.
  return Subtract(Union({body, far_leg, arm}), Circle(p, {0.7f, 0.61f}, 0.03f));
}

// The game's emblem: a shield with three claw marks torn through it.
float Emblem(vec2 p) {
  // The two circles overlap in a lens from about y -0.82 to 1.46, which gives the shield its lower
  // point; the maximum with p.y - 0.78 cuts the top off flat.
  const float shield = std::max(
      Intersect(Circle(p, {-0.62f, 0.32f}, 1.3f), Circle(p, {0.62f, 0.32f}, 1.3f)), p.y - 0.78f);
  // Scaling the point by 1.6 shrinks the claw to 0.625 of its size. The result is divided by 1.6
  // to return to the shield's units, as Subtract needs both distances on one scale.
  return Subtract(shield, Claw(p * 1.6f + vec2(0.0f, -0.05f)) / 1.6f);
}

constexpr glm::vec4 kWhite{1.0f};
// Walk and run share this blue, so a change here recolours both.
constexpr glm::vec4 kActionBlue{0.20f, 0.45f, 0.80f, 0.92f};
constexpr glm::vec4 kSneakPurple{0.45f, 0.30f, 0.65f, 0.92f};
constexpr glm::vec4 kBadgeSand{0.96f, 0.88f, 0.66f, 1.0f};
constexpr glm::vec4 kMarkerCyan{0.30f, 0.90f, 1.00f, 1.0f};

}  // namespace

void AddGameIcons() {
  engine::SpriteVocabulary v;
  v.icons = {{"claw", Claw}, {"paw", Paw}, {"bite", Bite},
             {"dino", Dino}, {"rex", Rex}, {"emblem", Emblem}};
  // Bolt, wave, eye, arrow, marker and circle are not among the icons above, so these words rely
  // on the engine's own set.
  v.words = {
      {"attack", "claw", {0.80f, 0.22f, 0.15f, 0.92f}},
      {"walk", "paw", kActionBlue},
      {"run", "bolt", kActionBlue},
      {"swim", "wave", {0.10f, 0.55f, 0.70f, 0.92f}},
      {"creep", "eye", kSneakPurple},
      {"sneak", "eye", kSneakPurple},
      {"eat", "bite", {0.88f, 0.55f, 0.15f, 0.92f}},
      {"jump", "arrow", {0.25f, 0.60f, 0.30f, 0.92f}},
      {"portrait", "dino", kBadgeSand, true},
      {"avatar", "dino", kBadgeSand, true},
      {"player", "marker", kMarkerCyan},
      {"enemy", "circle", {1.00f, 0.35f, 0.20f, 1.0f}},
      {"ad_emblem", "dino", kWhite},
  };
  // The action buttons come in a land and a water set ("button_attack_water").
  v.looked_through_suffixes = {"_water", "_land"};
  engine::AddSpriteVocabulary(v);
}

}  // namespace scenes
