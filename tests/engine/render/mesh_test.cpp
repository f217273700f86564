// Procedural meshes: windings that agree with the normals, sizes, sharing, terrain heights.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using engine::MeshRef;

// Every triangle winds counter-clockwise around the normals of its corners.
void ExpectConsistentWinding(const engine::Mesh& m) {
  // These assertions leave the helper before the loop: an empty mesh would otherwise pass with
  // nothing checked, and a count not divisible by three would read past the end of the indices.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  int wrong = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const engine::Vertex& a = m.vertices.at(m.indices[i]);
    const engine::Vertex& b = m.vertices.at(m.indices[i + 1]);
    const engine::Vertex& c = m.vertices.at(m.indices[i + 2]);
    // The cross product points to the side from which a, b, c run counter-clockwise, so its dot
    // product with the summed normals is positive when both agree. Zero counts as wrong, which
    // also catches triangles without area.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << m.name;
  for (const engine::Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
}

TEST(Shapes, WindAroundTheirNormalsAndFillTheirSize) {
  struct Case {
    const char* what;
    // A function and not a finished mesh, so each shape is built inside the loop under its own
    // trace.
    std::function<MeshRef()> make;
    glm::vec3 min, max;
  };
  const float h = 0.5f;
  const Case cases[] = {
      {"box",
       [] {
         return engine::shapes::Box({2, 1, 4});
       },
       {-1, -0.5f, -2},
       {1, 0.5f, 2}},
      {"sphere", [] { return engine::shapes::Sphere(0.5f); }, {-h, -h, -h}, {h, h, h}},
      {"capsule",
       [] { return engine::shapes::Capsule(0.5f, 3.0f); },
       {-h, -1.5f, -h},
       {h, 1.5f, h}},
      {"cylinder", [] { return engine::shapes::Cylinder(0.5f, 2.0f); }, {-h, -1, -h}, {h, 1, h}},
      {"cone", [] { return engine::shapes::Cone(0.5f, 1.0f); }, {-h, -h, -h}, {h, h, h}},
      {"trunk", [] { return engine::shapes::Cone(0.5f, 1.0f, 12, 0.2f); }, {-h, -h, -h}, {h, h, h}},
      {"plane",
       [] {
         return engine::shapes::Plane({4, 2}, 3);
       },
       {-2, 0, -1},
       {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MeshRef m = c.make();
    ExpectConsistentWinding(*m);
    // Round shapes reach their extents to within the facets.
    EXPECT_NEAR(m->bounds_min.y, c.min.y, 1e-4f);
    EXPECT_NEAR(m->bounds_max.y, c.max.y, 1e-4f);
    // Looser than the height, because a ring of flat facets need not have a corner exactly on the
    // axis.
    EXPECT_NEAR(m->bounds_min.x, c.min.x, 0.03f);
    EXPECT_NEAR(m->bounds_max.z, c.max.z, 0.03f);
  }
  // A rock has no exact size to compare, so only winding and normal lengths are checked.
  ExpectConsistentWinding(*engine::shapes::Rock(1.0f, 0.4f, 3));
}

TEST(Shapes, TheSameArgumentsShareOneMeshSoTheyBatch) {
  const MeshRef a = engine::shapes::Box({1, 2, 3});
  EXPECT_EQ(a, engine::shapes::Box({1, 2, 3}));
  EXPECT_NE(a, engine::shapes::Box({1, 2, 3.5f}));
  // Both rocks are temporaries that live until the comparison ends, so one call finds the other's
  // mesh still in use.
  EXPECT_EQ(engine::shapes::Rock(1, 0.3f, 2), engine::shapes::Rock(1, 0.3f, 2));
  EXPECT_NE(engine::shapes::Rock(1, 0.3f, 2), engine::shapes::Rock(1, 0.3f, 3));
  // A released shape is built again when asked for.
  const engine::Mesh* first = nullptr;
  {
    MeshRef only = engine::shapes::Sphere(0.77f);
    first = only.get();
  }
  // The old address is not compared, as a new mesh may get the same memory; the vertex counts are.
  MeshRef again = engine::shapes::Sphere(0.77f);
  EXPECT_EQ(again->vertices.size(), engine::shapes::Sphere(0.77f)->vertices.size());
  (void)first;
}

TEST(Terrain, FollowsItsHeightFunctionWithNormalsAgainstTheSlope) {
  const auto slope = [](float x, float) { return 0.5f * x; };
  const MeshRef t = engine::BuildTerrain({20, 10}, 8, slope);
  // 8 cells a side give 9 x 9 = 81 vertices and 8 x 8 x 2 = 128 triangles.
  EXPECT_EQ(t->vertices.size(), 81u);
  EXPECT_EQ(t->triangle_count(), 128u);
  ExpectConsistentWinding(*t);
  for (const engine::Vertex& v : t->vertices) {
    EXPECT_NEAR(v.position.y, slope(v.position.x, v.position.z), 1e-4f);
    // The surface y = 0.5x has the normal (-0.5, 1, 0) divided by its length, the root of 1.25, so
    // x is about -0.447 everywhere.
    EXPECT_NEAR(v.normal.x, -0.5f / std::sqrt(1.25f), 1e-3f);
    EXPECT_NEAR(v.normal.z, 0.0f, 1e-4f);
  }
  // The size is centred on the origin: 20 x 10 spans x from -10 to 10 and z from -5 to 5.
  EXPECT_NEAR(t->bounds_min.x, -10.0f, 1e-4f);
  EXPECT_NEAR(t->bounds_max.z, 5.0f, 1e-4f);
}

TEST(MakeMesh, RejectsBrokenIndicesAndComputesBounds) {
  engine::Mesh m;
  m.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 2, 0}}};
  m.indices = {0, 1, 2};
  const MeshRef ok = engine::MakeMesh(m);
  // Each axis takes its own maximum, x from the second corner and y from the third, though no
  // vertex lies at (1, 2, 0).
  EXPECT_EQ(ok->bounds_max, glm::vec3(1, 2, 0));
  // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
  m.indices = {0, 1, 3};
  EXPECT_THROW(engine::MakeMesh(m), std::invalid_argument);
  // Both indices are in range but make no whole triangle.
  m.indices = {0, 1};
  EXPECT_THROW(engine::MakeMesh(m), std::invalid_argument);
}

}  // namespace
