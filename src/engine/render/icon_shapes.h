// Signed distance shapes for drawing icons: each gives the distance from `p` to its shape,
// negative inside, in the units of the icon's box [-1, 1]^2 (y up). An icon is a function of
// `p` built from these (engine/render/icons.h draws them; a game adds its own the same way).
#pragma once

#include <initializer_list>

#include <glm/glm.hpp>

namespace engine::icon_shapes {

using glm::vec2;

float Circle(vec2 p, vec2 centre, float radius);
float Box(vec2 p, vec2 centre, vec2 half_size);
float RoundBox(vec2 p, vec2 centre, vec2 half_size, float corner_radius);
// A line from `a` to `b` drawn `r` thick on each side, with round ends.
float Segment(vec2 p, vec2 a, vec2 b, float r);
// Segments through `points` in turn.
float Polyline(vec2 p, std::initializer_list<vec2> points, float r);
// A circle outline of `radius`, `thickness` on each side of it.
float Ring(vec2 p, vec2 centre, float radius, float thickness);
// Exact distance to a simple polygon (convex or not), its corners in order.
float Polygon(vec2 p, const vec2* corners, int count);
float Polygon(vec2 p, std::initializer_list<vec2> corners);
// `p` turned by `degrees` about the origin (turn the point to turn the shape the other way).
vec2 Rotate(vec2 p, float degrees);
float Union(std::initializer_list<float> distances);
float Subtract(float a, float b);  // a without b
float Intersect(float a, float b);

}  // namespace engine::icon_shapes
