// Simplified stand-ins of distant models: fewer triangles, the same place and size, and small
// models left alone.
#include "engine/render/mesh_simplify.h"

#include <gtest/gtest.h>

namespace {

TEST(SimplifyMesh, ADetailedModelKeepsItsPlaceAndSizeWithFarFewerTriangles) {
  const engine::MeshRef sphere = engine::shapes::Sphere(2.0f, 48, 32);
  const engine::MeshRef far = engine::SimplifyMesh(*sphere, 8);
  ASSERT_NE(far, nullptr);
  EXPECT_LT(far->triangle_count() * 4, sphere->triangle_count());
  EXPECT_GT(far->triangle_count(), 20u) << "still a closed shape, not a point";
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(far->bounds_min[axis], sphere->bounds_min[axis], 0.6f);
    EXPECT_NEAR(far->bounds_max[axis], sphere->bounds_max[axis], 0.6f);
  }
  for (uint32_t index : far->indices) EXPECT_LT(index, far->vertices.size());
  for (const engine::Vertex& v : far->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
}

TEST(SimplifyMesh, SmallOrFlatModelsAreDrawnAsTheyAre) {
  EXPECT_EQ(engine::SimplifyMesh(*engine::shapes::Box()), nullptr);  // 12 triangles
  // A plane of 4 x 4 cells loses nothing at 8 cells across.
  EXPECT_EQ(engine::SimplifyMesh(*engine::shapes::Plane({10.0f, 10.0f}, 4)), nullptr);
  engine::Mesh empty;
  EXPECT_EQ(engine::SimplifyMesh(empty), nullptr);
}

}  // namespace
