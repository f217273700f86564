/*
 * Computes signed distances from a point to simple shapes and combines them. Curved and straight
 * outlines come from a length less a radius, corners from clamped projections, and the combining
 * functions take the minimum or maximum of distances already computed.
 */
#include "engine/render/icon_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::icon_shapes {

float Circle(vec2 p, vec2 c, float r) {
  return glm::length(p - c) - r;
}

float Box(vec2 p, vec2 c, vec2 half) {
  // For half (1, 1) about the origin, p (3, 0) gives d (2, -1) and distance 2; p (0.5, 0) gives d
  // (-0.5, -1) and distance -0.5.
  const vec2 d = glm::abs(p - c) - half;
  return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
  // Shrinking by r and growing back keeps the outer size at `half`; r must not exceed its smaller
  // side.
  return Box(p, c, half - vec2(r)) - r;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  // The two ends must differ, or this divides zero by zero.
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

float Polygon(vec2 p, const vec2* v, int n) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge that p's height crosses on one side flips the sign; an odd number of flips means
    // inside, whichever way the corners run.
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
  // The list must not be empty.
  return *std::min_element(ds.begin(), ds.end());
}
float Subtract(float a, float b) {
  return std::max(a, -b);
}
float Intersect(float a, float b) {
  return std::max(a, b);
}

}  // namespace engine::icon_shapes
