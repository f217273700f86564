// Builds one smooth skinned mesh for a creature from its skeleton: tubes lofted through
// cross-sections (the spine from the tail's tip to the snout, each leg, each arm), ellipsoids
// (eyes, a tail club), cones (horns, claws) and thin two-sided sheets (a sail, plates, a frill,
// crests, wings), each vertex bound to one or two joints. Positions are in the model's own
// space in the rest pose; normals are smoothed over each piece so no facet shows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace scenes {

// How a piece is painted: its colour, a lighter underside, and markings on the rest.
struct CreaturePaint {
  glm::vec3 color{0.5f};
  glm::vec3 belly{0.8f};  // the underside of a lofted tube (the same as color: none)
  glm::vec3 marking{0.2f};
  uint8_t marking_kind = 0;        // as engine::SkinVertex::marking's alpha (0 none, 128, 255)
  float marking_frequency = 1.0f;  // markings per unit along a tube (a sheet: across it)
};

// A point of the skeleton the mesh hangs on: `joint_a`, blended towards `joint_b` by `blend`.
struct SkinAnchor {
  int joint_a = 0;
  int joint_b = 0;
  float blend = 0.0f;
};

// One cross-section of a lofted tube: an ellipse `half_width` across and `half_height` tall
// around `centre`, square to the tube's path.
struct LoftSection {
  glm::vec3 centre{0.0f};
  float half_width = 0.1f;
  float half_height = 0.1f;
  SkinAnchor anchor;
};

class CreatureMeshBuilder {
 public:
  // A tube through `sections` (at least two), on a smooth curve through their centres with
  // `rings_between` rings between two sections and `around` vertices a ring. A section of
  // zero size closes the tube there. `up` is the tube's "up" where its path is level (the
  // belly faces away from it).
  void Loft(std::span<const LoftSection> sections, int rings_between, int around,
            const CreaturePaint& paint, glm::vec3 up = {0.0f, 1.0f, 0.0f});
  // An ellipsoid of `radii` (x, y, z) around `centre`.
  void Ellipsoid(glm::vec3 centre, glm::vec3 radii, SkinAnchor anchor, const CreaturePaint& paint,
                 int segments = 10, int rings = 7);
  // A cone from a round base of `radius` around `base` to a point at `tip`.
  void Cone(glm::vec3 base, glm::vec3 tip, float radius, SkinAnchor anchor,
            const CreaturePaint& paint, int segments = 8);
  // A two-sided sheet `thickness` thick through a grid of points `rows` x `columns` (row by
  // row), each with its own anchor.
  void Sheet(std::span<const glm::vec3> points, std::span<const SkinAnchor> anchors, int rows,
             int columns, float thickness, const CreaturePaint& paint);

  // The mesh made so far (bounds filled in).
  engine::Mesh Finish(const std::string& name);

  size_t vertex_count() const { return mesh_.vertices.size(); }

 private:
  uint32_t AddVertex(glm::vec3 position, glm::vec2 uv, SkinAnchor anchor, glm::vec3 color,
                     float marked, const CreaturePaint& paint);
  // A triangle wound counter-clockwise around `outward`.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward);
  // Area-weighted normals for the vertices from `first` on.
  void SmoothNormals(uint32_t first, size_t first_index);

  engine::Mesh mesh_;
};

}  // namespace scenes
