/*
 * Turns cross-sections, point grids and simple solids into one indexed mesh with a skin entry
 * beside each vertex. A shape call appends its vertices, then its triangles, each wound to face
 * away from the shape, then settles the normals. Loft does the main work and Cone is a short loft,
 * while Ellipsoid and Sheet lay out grids of their own. The pieces share mesh_, so a piece notes
 * where its vertices and indices begin and leaves earlier ones alone. Finish hands the mesh over
 * and leaves the builder empty for another.
 */
#include "scenes/models/creature_mesh.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

constexpr float kTau = 6.2831853f;

glm::u8vec4 ToBytes(glm::vec3 rgb, float a) {
  // Clamping first keeps the casts within a byte, and the added half turns truncation into
  // rounding: 0.5 gives 127.5 + 0.5 = 128.
  const glm::vec3 c = glm::clamp(rgb, glm::vec3(0.0f), glm::vec3(1.0f)) * 255.0f + 0.5f;
  return {static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y), static_cast<uint8_t>(c.z),
          static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

// Catmull-Rom through p1..p2, at t in 0..1.
glm::vec3 CurvePoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0 this is p1 and at t = 1 it is p2. The outer points only steer the direction, (p2 -
  // p0) / 2 at p1, so neighbouring spans meet without a kink.
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Eases from a to b with no slope at either end, and stays between the two. Sizes use this instead
// of the curve, which could overshoot below zero beside a closed end. At t = 0.25 the share of b
// is 0.0625 * 2.5 = 0.156.
float Smooth(float a, float b, float t) {
  const float s = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * s;
}

// Blends two anchors' weights into one of at most four joints.
void Weigh(SkinAnchor anchor, engine::SkinVertex& v) {
  const float b = std::clamp(anchor.blend, 0.0f, 1.0f);
  if (anchor.joint_a == anchor.joint_b || b <= 0.0f) {
    // Unused slots name joint 0 with no weight. Joint numbers are stored as bytes, so a skeleton
    // has to stay within 256 joints.
    v.joints = {static_cast<uint8_t>(anchor.joint_a), 0, 0, 0};
    v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
  } else if (b >= 1.0f) {
    v.joints = {static_cast<uint8_t>(anchor.joint_b), 0, 0, 0};
    v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
  } else {
    v.joints = {static_cast<uint8_t>(anchor.joint_a), static_cast<uint8_t>(anchor.joint_b), 0, 0};
    v.weights = {1.0f - b, b, 0.0f, 0.0f};
  }
}

}  // namespace

// Pushes one vertex and one skin entry together, so both arrays share an index. The normal starts
// at zero because SmoothNormals adds to it; Sheet writes its own instead.
uint32_t CreatureMeshBuilder::AddVertex(glm::vec3 position, glm::vec2 uv, SkinAnchor anchor,
                                        glm::vec3 color, float marked, const CreaturePaint& paint) {
  engine::Vertex v;
  v.position = position;
  v.normal = glm::vec3(0.0f);
  v.uv = uv;
  mesh_.vertices.push_back(v);
  engine::SkinVertex s;
  Weigh(anchor, s);
  // The colour's alpha carries how strongly the markings show here, and is zero for a paint
  // without markings.
  s.color = ToBytes(color, paint.marking_kind != 0 ? marked : 0.0f);
  // Dividing by 255 lets ToBytes restore the kind unchanged: 128 / 255 * 255 + 0.5 truncates to
  // 128.
  s.marking = ToBytes(paint.marking, static_cast<float>(paint.marking_kind) / 255.0f);
  mesh_.skin.push_back(s);
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void CreatureMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
  const glm::vec3 pa = mesh_.vertices[a].position;
  const glm::vec3 n = glm::cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
  // A face normal pointing against `outward` means the order is reversed, and swapping two corners
  // turns it round. Callers can therefore use one corner order for mirrored pieces and both faces
  // of a sheet.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Runs once a piece, after its last triangle. The triangles from first_index on must use only
// vertices from `first` on, or finished normals of an earlier piece would be added to again.
void CreatureMeshBuilder::SmoothNormals(uint32_t first, size_t first_index) {
  for (size_t i = first_index; i + 2 < mesh_.indices.size(); i += 3) {
    const uint32_t a = mesh_.indices[i];
    const uint32_t b = mesh_.indices[i + 1];
    const uint32_t c = mesh_.indices[i + 2];
    const glm::vec3 pa = mesh_.vertices[a].position;
    // The cross product is as long as twice the triangle's area, so adding it unnormalised gives
    // larger faces more say.
    const glm::vec3 n =
        glm::cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
    for (uint32_t k : {a, b, c}) mesh_.vertices[k].normal += n;
  }
  for (uint32_t k = first; k < mesh_.vertices.size(); ++k) {
    const float len = glm::length(mesh_.vertices[k].normal);
    // A vertex touched only by triangles without area has no direction to normalise and points up.
    mesh_.vertices[k].normal = len > 1e-12f ? mesh_.vertices[k].normal / len : glm::vec3(0, 1, 0);
  }
}

void CreatureMeshBuilder::Loft(std::span<const LoftSection> sections, int rings_between, int around,
                               const CreaturePaint& paint, glm::vec3 up) {
  if (sections.size() < 2 || around < 3 || rings_between < 1) return;
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  const size_t first_index = mesh_.indices.size();
  // The rings along the curve: centre, size and anchor of each.
  struct Ring {
    glm::vec3 centre;
    float w, h;
    SkinAnchor anchor;
  };
  std::vector<Ring> rings;
  const size_t n = sections.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const LoftSection& a = sections[i];
    const LoftSection& b = sections[i + 1];
    const glm::vec3 p0 = sections[i == 0 ? 0 : i - 1].centre;
    const glm::vec3 p3 = sections[std::min(i + 2, n - 1)].centre;
    // A span leaves its end section to the next span; the last one takes an extra step so that t
    // reaches 1. Four sections with rings_between = 2 give 2 + 2 + 3 = 7 rings.
    const int steps = i + 2 == n ? rings_between + 1 : rings_between;
    for (int k = 0; k < steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(rings_between);
      Ring r;
      r.centre = CurvePoint(p0, a.centre, b.centre, p3, t);
      r.w = Smooth(a.half_width, b.half_width, t);
      r.h = Smooth(a.half_height, b.half_height, t);
      // Anchors blend from one section's to the next: each section's own blend, then across.
      if (a.anchor.joint_a == b.anchor.joint_a && a.anchor.joint_b == b.anchor.joint_b) {
        r.anchor = {a.anchor.joint_a, a.anchor.joint_b,
                    a.anchor.blend + (b.anchor.blend - a.anchor.blend) * t};
      } else {
        // Two different pairs could need four joints, so each section is reduced to its stronger
        // joint and t blends between those. A section halfway between body and neck counts as neck
        // here.
        const int ja = a.anchor.blend >= 0.5f ? a.anchor.joint_b : a.anchor.joint_a;
        const int jb = b.anchor.blend >= 0.5f ? b.anchor.joint_b : b.anchor.joint_a;
        r.anchor = {ja, jb, t};
      }
      rings.push_back(r);
    }
  }
  // Walk the rings: a frame square to the path, the ellipse around it.
  float along = 0.0f;
  const int columns = around + 1;  // the seam (under the belly) repeats its first column
  for (size_t i = 0; i < rings.size(); ++i) {
    // The direction at a ring comes from its two neighbours; an end ring stands in for its own
    // missing neighbour.
    const glm::vec3 prev = rings[i == 0 ? 0 : i - 1].centre;
    const glm::vec3 next = rings[std::min(i + 1, rings.size() - 1)].centre;
    glm::vec3 tangent = next - prev;
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(0, 0, 1);
    tangent = glm::normalize(tangent);
    glm::vec3 side = glm::cross(up, tangent);
    // A path running along `up` gives no sideways direction, so the z axis takes its place.
    if (glm::length(side) < 1e-4f) side = glm::cross(glm::vec3(0, 0, 1), tangent);
    side = glm::normalize(side);
    const glm::vec3 ring_up = glm::normalize(glm::cross(tangent, side));
    if (i > 0) along += glm::length(rings[i].centre - rings[i - 1].centre);
    for (int j = 0; j < columns; ++j) {
      // Column 0 lies under the belly (s = 0, c = -1), a quarter turn on is the side (s = 1, c =
      // 0), and half a turn is the back (c = 1).
      const float a = kTau * static_cast<float>(j) / static_cast<float>(around);
      const float s = std::sin(a);
      const float c = -std::cos(a);  // -1 under the belly, +1 along the back
      // A flatter belly than back.
      const float h = rings[i].h * (c < 0.0f ? 0.85f : 1.0f);
      const glm::vec3 p = rings[i].centre + side * (rings[i].w * s) + ring_up * (h * c);
      // Full belly colour up to about c = -0.7, none from c = -0.15 upwards; at c = -0.425 it is
      // 0.275 / 0.55 = 0.5.
      const float belly = std::clamp((-c - 0.15f) / 0.55f, 0.0f, 1.0f);
      const glm::vec3 color = glm::mix(paint.color, paint.belly, belly);
      // The first coordinate follows the length travelled, so markings keep their spacing however
      // far apart the sections are. The second runs 0 to 4 around, which is why the seam needs two
      // columns at one position.
      const glm::vec2 uv{along * paint.marking_frequency,
                         static_cast<float>(j) / static_cast<float>(around) * 4.0f};
      AddVertex(p, uv, rings[i].anchor, color, 1.0f - belly, paint);
    }
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int j = 0; j < around; ++j) {
      const uint32_t a = first + static_cast<uint32_t>(i * columns + j);
      const uint32_t b = a + 1;
      const uint32_t c = a + static_cast<uint32_t>(columns);
      const uint32_t d = c + 1;
      // The axis between the two rings is the inside, so the way from it to the middle of the quad
      // is outward.
      const glm::vec3 centre = (rings[i].centre + rings[i + 1].centre) * 0.5f;
      const glm::vec3 mid = (mesh_.vertices[a].position + mesh_.vertices[d].position) * 0.5f;
      glm::vec3 outward = mid - centre;
      if (glm::length(outward) < 1e-7f) outward = glm::vec3(0, 1, 0);
      AddTriangle(a, b, d, outward);
      AddTriangle(a, d, c, outward);
    }
  }
  SmoothNormals(first, first_index);
  // The seam's two columns share their normal; a ring of no size (a closed end) points along
  // the path.
  for (size_t i = 0; i < rings.size(); ++i) {
    auto& l = mesh_.vertices[first + i * columns].normal;
    auto& r = mesh_.vertices[first + i * columns + around].normal;
    // Each seam column gathered normals from the faces on its own side only, so this must follow
    // SmoothNormals. The tiny offset keeps a zero sum from being normalised.
    l = r = glm::normalize(l + r + glm::vec3(1e-6f));
    if (rings[i].w < 1e-4f && rings[i].h < 1e-4f) {
      // The first ring is measured from the second and later ones from the ring before, so at both
      // ends the normal points out of the tube.
      const glm::vec3 out =
          glm::normalize(rings[i].centre - rings[i == 0 ? 1 : i - 1].centre + glm::vec3(1e-6f));
      for (int j = 0; j < columns; ++j) mesh_.vertices[first + i * columns + j].normal = out;
    }
  }
}

void CreatureMeshBuilder::Ellipsoid(glm::vec3 centre, glm::vec3 radii, SkinAnchor anchor,
                                    const CreaturePaint& paint, int segments, int rings) {
  const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  const size_t first_index = mesh_.indices.size();
  for (int r = 0; r <= rings; ++r) {
    const float v = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float u = kTau * static_cast<float>(s) / static_cast<float>(segments);
      // Rings climb from the bottom pole (y = -1) to the top one. Each pole is a whole row of
      // vertices at one point.
      const glm::vec3 unit{std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u)};
      const glm::vec3 p = centre + unit * radii;
      const float belly = std::clamp(-unit.y, 0.0f, 1.0f);
      AddVertex(p, glm::vec2(u, v), anchor, glm::mix(paint.color, paint.belly, belly), 1.0f - belly,
                paint);
    }
  }
  const int columns = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(r * columns + s);
      const uint32_t b = a + 1;
      const uint32_t c = a + static_cast<uint32_t>(columns);
      const uint32_t d = c + 1;
      const glm::vec3 mid = (mesh_.vertices[a].position + mesh_.vertices[d].position) * 0.5f;
      // The shape is convex around its centre, so the way from the centre is outward for each
      // quad.
      const glm::vec3 outward = mid - centre;
      AddTriangle(a, b, d, outward);
      AddTriangle(a, d, c, outward);
    }
  }
  SmoothNormals(first, first_index);
}

void CreatureMeshBuilder::Cone(glm::vec3 base, glm::vec3 tip, float radius, SkinAnchor anchor,
                               const CreaturePaint& paint, int segments) {
  // A zero-size section just behind the base closes it. The middle is 0.55 of the radius where a
  // straight cone would have 0.5, which gives a slight bulge.
  const LoftSection sections[] = {
      {base - (tip - base) * 0.05f, 0.0f, 0.0f, anchor},
      {base, radius, radius, anchor},
      {glm::mix(base, tip, 0.5f), radius * 0.55f, radius * 0.55f, anchor},
      {tip, 0.0f, 0.0f, anchor}};
  glm::vec3 axis = tip - base;
  // Loft needs an `up` that is not along the path, so a steep cone takes the z axis. Base and tip
  // must differ, since their difference is normalised.
  const glm::vec3 up =
      std::abs(glm::normalize(axis).y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  Loft(sections, 2, segments, paint, up);
}

void CreatureMeshBuilder::Sheet(std::span<const glm::vec3> points,
                                std::span<const SkinAnchor> anchors, int rows, int columns,
                                float thickness, const CreaturePaint& paint) {
  // Too small a grid or too few points adds nothing. The anchors are read with the same index as
  // the points and must be as many.
  if (rows < 2 || columns < 2 || points.size() < static_cast<size_t>(rows * columns)) return;
  auto at = [&](int r, int c) { return points[static_cast<size_t>(r * columns + c)]; };
  // Each grid point's normal across the sheet.
  std::vector<glm::vec3> normals(static_cast<size_t>(rows * columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Differences between the neighbours on both sides, or one side at an edge, give two
      // directions along the sheet; their cross product stands square to it.
      const glm::vec3 dr = at(std::min(r + 1, rows - 1), c) - at(std::max(r - 1, 0), c);
      const glm::vec3 dc = at(r, std::min(c + 1, columns - 1)) - at(r, std::max(c - 1, 0));
      glm::vec3 n = glm::cross(dr, dc);
      normals[static_cast<size_t>(r * columns + c)] =
          glm::length(n) > 1e-9f ? glm::normalize(n) : glm::vec3(1, 0, 0);
    }
  }
  // Each face has its own vertices, half the thickness to either side, because the two need
  // opposite normals. No rim joins them.
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const size_t k = static_cast<size_t>(r * columns + c);
        const glm::vec3 p = points[k] + normals[k] * (sign * thickness * 0.5f);
        const glm::vec2 uv{
            static_cast<float>(c) / static_cast<float>(columns - 1) * paint.marking_frequency,
            static_cast<float>(r) / static_cast<float>(rows - 1)};
        const uint32_t v = AddVertex(p, uv, anchors[k], paint.color, 1.0f, paint);
        mesh_.vertices[v].normal = normals[k] * sign;
      }
    }
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        const uint32_t a = first + static_cast<uint32_t>(r * columns + c);
        const uint32_t b = a + 1;
        const uint32_t cc = a + static_cast<uint32_t>(columns);
        const uint32_t d = cc + 1;
        const glm::vec3 out = normals[static_cast<size_t>(r * columns + c)] * sign;
        AddTriangle(a, b, d, out);
        AddTriangle(a, d, cc, out);
      }
    }
  }
}

engine::Mesh CreatureMeshBuilder::Finish(const std::string& name) {
  engine::Mesh m = std::move(mesh_);
  // A moved-from mesh has no promised contents, so it is reset before the builder is used again.
  mesh_ = {};
  m.name = name;
  m.ComputeBounds();
  return m;
}

}  // namespace scenes
