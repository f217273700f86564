// Skinned meshes on the GPU: in the pose they were modelled in they draw exactly as the plain
// mesh does, turning a joint moves the vertices bound to it (and only those), and the fog
// veils them as it veils the plain mesh.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "support/gl_required.h"
#include "support/render_rig.h"

namespace {

constexpr glm::ivec2 kSize(160, 160);

// A column one unit wide and three tall, standing on the origin; its upper two thirds (a box
// of their own) hang on a joint at y = 1, the rest on the joint at the origin.
engine::MeshRef Column(bool skinned) {
  // Two boxes, one on the other: the lower from y = 0 to 1, the upper from 1 to 3.
  engine::Mesh m = *engine::shapes::Box({1.0f, 1.0f, 1.0f});
  for (engine::Vertex& v : m.vertices) v.position.y += 0.5f;
  const engine::Mesh upper = *engine::shapes::Box({1.0f, 2.0f, 1.0f});
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (engine::Vertex v : upper.vertices) {
    v.position.y += 2.0f;
    m.vertices.push_back(v);
  }
  for (uint32_t i : upper.indices) m.indices.push_back(base + i);
  if (skinned) {
    m.skin.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      m.skin[i].joints = {i >= base ? 1 : 0, 0, 0, 0};
    }
  }
  m.name = skinned ? "column-skinned" : "column";
  return engine::MakeMesh(std::move(m));
}

struct ColumnStage {
  engine::Engine engine;
  engine::MeshRenderer* plain = nullptr;
  engine::MeshRenderer* skinned = nullptr;
  engine::SceneObject* upper = nullptr;
  engine::Camera* camera = nullptr;

  ColumnStage() {
    engine.registry().Register("Columns", [this](engine::Scene& s) {
      auto& cam_object = s.Create("Camera");
      cam_object.set_position({0, 1.5f, -20});
      auto& cam = cam_object.Add<engine::Camera>();
      camera = &cam;
      cam.orthographic = true;
      cam.orthographic_half_height = 4.0f;
      cam.clear_sky = false;
      cam.clear_color = {0, 0, 0, 1};
      // Unlit red, so the picture is the silhouette alone.
      engine::Material red = engine::Material::Colored({1, 0, 0, 1});
      red.emission = 1.0f;
      auto& a = s.Create("Plain");
      plain = &a.Add<engine::MeshRenderer>(Column(false), red);
      auto& b = s.Create("Skinned");
      auto& root = b.AddChild("Root");
      upper = &root.AddChild("Upper");
      upper->local().position = {0.0f, 1.0f, 0.0f};
      skinned = &b.Add<engine::MeshRenderer>(Column(true), red);
      auto binding = std::make_shared<engine::SkinBinding>();
      binding->parents = {-1, 0};
      binding->inverse_bind = {glm::mat4(1.0f),
                               glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1.0f, 0.0f))};
      skinned->skin_binding = binding;
      skinned->joints = {&root, upper};
    });
    engine.LoadNow("Columns");
  }
  engine::CapturedImage Draw(bool show_skinned) {
    plain->visible = !show_skinned;
    skinned->visible = show_skinned;
    return render_test::RenderFrame(engine, kSize);
  }
};

int RedPixels(const engine::CapturedImage& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += render_test::PixelAt(image, x, y).x > 128 ? 1 : 0;
  }
  return n;
}

TEST(SkinnedMesh, DrawsInItsRestPoseExactlyAsThePlainMeshAndBendsWithItsJoints) {
  REQUIRE_GL();
  ColumnStage stage;
  ASSERT_TRUE(stage.skinned->skinned());
  const engine::CapturedImage plain = stage.Draw(false);
  const engine::CapturedImage rest = stage.Draw(true);
  render_test::KeepPicture(rest, "skinned-rest");
  ASSERT_EQ(plain.rgba.size(), rest.rgba.size());
  EXPECT_EQ(plain.rgba, rest.rgba);
  EXPECT_GT(RedPixels(rest, 0, kSize.x, 0, kSize.y), 1000);

  // The upper part lies over to the side; the foot stays where it was. 20 pixels a unit: the
  // column stands at x = 70..90, from y = 110 (the ground) up to y = 50.
  stage.upper->local().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const engine::CapturedImage bent = stage.Draw(true);
  render_test::KeepPicture(bent, "skinned-bent");
  EXPECT_EQ(RedPixels(bent, 72, 88, 92, 108), RedPixels(rest, 72, 88, 92, 108));  // the foot
  EXPECT_LT(RedPixels(bent, 72, 88, 52, 80), 20);  // nothing left standing above it
  EXPECT_LT(RedPixels(rest, 20, 68, 80, 100), 5);
  EXPECT_GT(RedPixels(bent, 20, 68, 80, 100), 300);  // lying to one side at the joint's height
}

// The creatures' shader shares the scene's fog: at low quality, whose short view ends in fog,
// a skinned column 100 units away (in the last third of the 120-unit view) is veiled exactly as
// the plain one.
TEST(SkinnedMesh, IsVeiledByTheFogAsThePlainMeshIs) {
  REQUIRE_GL();
  ColumnStage stage;
  stage.camera->orthographic = false;
  stage.camera->field_of_view = 5.0f;
  stage.camera->object().set_position({0.0f, 1.5f, -100.0f});
  engine::Renderer& renderer = *render_test::SharedRenderer();
  renderer.set_quality(engine::RenderQuality::kLow);
  const glm::ivec4 plain = render_test::PixelAt(stage.Draw(false), kSize.x / 2, kSize.y / 2);
  const engine::CapturedImage skinned_image = stage.Draw(true);
  renderer.set_quality(engine::kDefaultQuality);
  render_test::KeepPicture(skinned_image, "skinned-fog");
  const glm::ivec4 skinned = render_test::PixelAt(skinned_image, kSize.x / 2, kSize.y / 2);
  EXPECT_LT(plain.x, 235) << "the plain column is not pure red: the fog veils it";
  EXPECT_GT(plain.y + plain.z, 60);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(skinned[c], plain[c], 3) << "channel " << c;
}

}  // namespace
