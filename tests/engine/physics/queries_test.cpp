// Ray casts and sphere overlaps against layer masks, zones and terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/physics_rig.h"

namespace {

using engine::LayerMask;
using engine::MaskOf;
using engine::Scene;
using engine::SceneObject;
using engine::ZoneQuery;
using physics_test::AddBox;
using physics_test::World;

// Layer numbers, not masks: MaskOf turns them into the bits that a query takes.
constexpr int kRocks = 6;
constexpr int kTrees = 7;

// Laid out along +x from the origin, nearest first: the zone's near face at 0.75, Hidden at 1.5,
// Rock at 4.5 and Tree at 9.5. Objects to be skipped stand in front of those to be found, so a
// filter that failed would return the wrong name. The ball sits apart on the z axis. Moving a box
// changes the distances expected in the tests below.
void BuildRange(Scene& s) {
  AddBox(s, "Rock", glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(1.0f), kRocks);
  AddBox(s, "Tree", glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(1.0f), kTrees);
  AddBox(s, "Hidden", glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(1.0f), engine::layer::kNoQueries);
  SceneObject& zone = AddBox(s, "Zone", glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.5f), kRocks);
  // The zone shares Rock's layer, so the mask alone cannot tell them apart; the ZoneQuery argument
  // decides.
  zone.Get<engine::BoxCollider>()->is_zone = true;
  SceneObject& ball = s.Create("Ball");
  ball.set_position(glm::vec3(0.0f, 0.0f, 6.0f));
  ball.Add<engine::SphereCollider>().layer = kTrees;
  ball.Add<engine::RigidBody>().set_use_gravity(false);
}

TEST(Raycast, RespectsLayerMasksAndZones) {
  World w(BuildRange);
  auto& physics = w.physics();
  struct Case {
    const char* what;
    LayerMask layers;
    ZoneQuery zones;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // Each distance is the near face of the first box that the case lets through, such as 5.0 less
  // 0.5 for Rock.
  const Case cases[] = {
      {"default mask skips the hidden layer and zones", engine::kDefaultQueryLayers,
       ZoneQuery::kIgnore, "Rock", 4.5f},
      {"only trees", MaskOf(kTrees), ZoneQuery::kIgnore, "Tree", 9.5f},
      {"hidden layer named explicitly", MaskOf(engine::layer::kNoQueries), ZoneQuery::kIgnore,
       "Hidden", 1.5f},
      {"zones when asked", MaskOf(kRocks), ZoneQuery::kInclude, "Zone", 0.75f},
      {"nothing on that layer", MaskOf(9), ZoneQuery::kIgnore, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The direction has length 2 on purpose. Distances are still expected in metres, 4.5 and not
    // 2.25 for Rock, so its length must not scale the result.
    auto hit =
        physics.Raycast(glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f), 100.0f, c.layers, c.zones);
    if (c.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along x, so the hit's x equals the distance.
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  }
  // Out of reach, and along a line.
  EXPECT_FALSE(physics.Raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 4.0f).has_value());
  // Cast from x = 20 back to the origin, it meets the tree's far face, so the normal points to +x.
  auto line = physics.Linecast(glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(0.0f), MaskOf(kTrees));
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->object->name(), "Tree");
  EXPECT_NEAR(line->normal.x, 1.0f, 1e-3f);
  // A body's collider is hit as the body's object.
  auto body_hit = physics.Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(body_hit.has_value());
  EXPECT_EQ(body_hit->object->name(), "Ball");
  // The ball's centre at z = 6 less its radius 0.5.
  EXPECT_NEAR(body_hit->distance, 5.5f, 1e-3f);
}

TEST(OverlapSphere, RespectsLayerMasksAndZones) {
  World w(BuildRange);
  auto& physics = w.physics();
  auto names = [](const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (SceneObject* o : objects) out.push_back(o->name());
    // Sorted so that the comparisons do not depend on the order in which the query finds objects.
    std::sort(out.begin(), out.end());
    return out;
  };
  const glm::vec3 middle(5.0f, 0.0f, 0.0f);
  // The sphere reaches from x = 0 to 10 and touches all four boxes. With the default arguments the
  // hidden layer and the zone drop out. The ball is about 7.8 m from the middle and stays out of
  // reach.
  EXPECT_EQ(names(physics.OverlapSphere(middle, 5.0f)), (std::vector<std::string>{"Rock", "Tree"}));
  EXPECT_EQ(names(physics.OverlapSphere(middle, 5.0f, MaskOf(kTrees))),
            (std::vector<std::string>{"Tree"}));
  EXPECT_EQ(names(physics.OverlapSphere(middle, 5.0f, engine::kAllLayers, ZoneQuery::kInclude)),
            (std::vector<std::string>{"Hidden", "Rock", "Tree", "Zone"}));
  EXPECT_EQ(names(physics.OverlapSphere(glm::vec3(0.0f, 0.0f, 6.0f), 0.6f)),
            (std::vector<std::string>{"Ball"}));
  // The small sphere lies wholly inside the rock without touching a face, and still counts as an
  // overlap.
  EXPECT_TRUE(physics.CheckSphere(middle, 0.1f, MaskOf(kRocks)));
  EXPECT_FALSE(physics.CheckSphere(middle, 0.1f, MaskOf(kTrees)));
  EXPECT_FALSE(physics.CheckSphere(middle, 4.0f, MaskOf(kTrees))) << "4 m short of the tree's face";
  // The tree's near face is at 9.5, so 4.5 m from the middle: a radius of 4.0 misses it and 4.6
  // reaches it.
  EXPECT_TRUE(physics.CheckSphere(middle, 4.6f, MaskOf(kTrees)));
  // Inactive objects are not found.
  w.Find("Rock").SetActive(false);
  // No step is run in between, so switching an object off must take effect for queries at once.
  EXPECT_FALSE(physics.CheckSphere(middle, 0.1f, MaskOf(kRocks)));
}

TEST(TerrainCollider, RaysMeetTheSameSurfaceAsHeightAt) {
  auto hills = [](float x, float z) {
    return 2.0f * std::sin(x * 0.3f) + 1.5f * std::cos(z * 0.2f);
  };
  World w([&](Scene& s) {
    SceneObject& t = s.Create("Terrain");
    // The position is the terrain's lowest x and z corner, not its middle, and its y is added to
    // every height. The surface covers x from -10 to 20 and z from -20 to 20.
    t.set_position(glm::vec3(-10.0f, 1.0f, -20.0f));
    t.Add<engine::TerrainCollider>().SetHeightFunction(hills, 30.0f, 40.0f, 2.0f);
  });
  auto& terrain = *w.Find("Terrain").Get<engine::TerrainCollider>();
  // Grid points, not cells: 30 / 2 + 1 = 16 and 40 / 2 + 1 = 21.
  EXPECT_EQ(terrain.columns(), 16);
  EXPECT_EQ(terrain.rows(), 21);
  // Sample points: on grid points, inside cells on both sides of each cell's diagonal.
  for (float x = -9.7f; x < 19.0f; x += 1.37f) {
    // Neither stride divides the 2 m cell evenly, so the samples fall at shifting places within
    // the cells.
    for (float z = -19.3f; z < 19.0f; z += 1.91f) {
      auto hit = w.physics().Raycast(glm::vec3(x, 50.0f, z), glm::vec3(0.0f, -1.0f, 0.0f));
      ASSERT_TRUE(hit.has_value()) << x << "," << z;
      // HeightAt has to follow the same triangles as the collision shape. Splitting a cell along
      // its other diagonal would agree at the grid points and differ inside.
      EXPECT_NEAR(hit->point.y, terrain.HeightAt(x, z), 1e-3f) << x << "," << z;
      EXPECT_GT(hit->normal.y, 0.0f);
    }
  }
  // Grid points carry the function's values.
  EXPECT_NEAR(terrain.HeightAt(-10.0f + 4.0f, -20.0f + 6.0f), 1.0f + hills(4.0f, 6.0f), 1e-4f);
}

}  // namespace
