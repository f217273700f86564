// The minimap overlay as data: markers that can be removed, markers that go with their
// target, the camera that follows the player, and what the painter draws of it.
#include "engine/render/minimap.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/ui_painter.h"
#include "engine/render/view.h"

namespace {

struct Map {
  engine::Engine engine;
  engine::MinimapOverlay* overlay = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* near = nullptr;
  engine::SceneObject* far = nullptr;
  engine::Camera* camera = nullptr;
  Map() {
    engine.registry().Register("Map", [this](engine::Scene& s) {
      player = &s.Create("Player");
      player->set_position({10, 0, 20});
      near = &s.Create("Near");
      near->set_position({15, 0, 20});  // 5 to the right of the player
      far = &s.Create("Far");
      far->set_position({500, 0, 500});
      auto& cam = s.Create("Minimap Camera");
      cam.set_position({0, 80, 0});
      cam.set_euler_degrees({90, 0, 0});
      camera = &cam.Add<engine::Camera>();
      camera->minimap_output = true;
      camera->orthographic = true;
      camera->orthographic_half_height = 20.0f;
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      overlay = &canvas.AddChild("Minimap").Add<engine::MinimapOverlay>();
      overlay->rect = engine::RectLayout::Anchored({1, 1}, {-20, -20}, {200, 200});
      overlay->set_player(player);
    });
    engine.LoadNow("Map");
  }
};

TEST(MinimapOverlay, MarkersCanBeRemovedOnceAndGoWithTheirTarget) {
  Map m;
  engine::MinimapMarker a = m.overlay->AddMarker(m.near, {"circle"}, {1, 0, 0, 1});
  engine::MinimapMarker b = m.overlay->AddMarker(m.far, {"star"}, {0, 1, 0, 1});
  engine::MinimapMarker c = m.overlay->AddMarker(m.far, {"dot"}, {0, 0, 1, 1});
  EXPECT_EQ(m.overlay->AddMarker(nullptr, {}, {}).id(), 0u);
  EXPECT_EQ(m.overlay->marker_count(), 3u);
  EXPECT_TRUE(a.alive());
  EXPECT_TRUE(a.Remove());
  EXPECT_FALSE(a.alive());
  EXPECT_FALSE(a.Remove());  // twice: nothing
  EXPECT_EQ(m.overlay->RemoveMarkersOf(m.near), 0u);
  EXPECT_EQ(m.overlay->marker_count(), 2u);

  m.engine.scene()->Destroy(*m.far);
  m.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(m.overlay->marker_count(), 0u);
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(c.Remove());
  m.engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(m.overlay->markers().empty());  // forgotten in a later frame
  // A handle outliving its overlay's scene is harmless.
  m.engine.UnloadScene();
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(b.Remove());
}

TEST(MinimapOverlay, MovesTheMapCameraOverThePlayerKeepingItsHeight) {
  Map m;
  EXPECT_EQ(m.overlay->map_camera(), m.camera);
  m.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(m.camera->object().position(), glm::vec3(10, 80, 20));
  m.player->set_position({-3, 7, 4});
  m.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(m.camera->object().position(), glm::vec3(-3, 80, 4));
  m.overlay->set_player(nullptr);
  m.player->set_position({50, 0, 50});
  m.engine.RunFrame(1.0 / 60);
  EXPECT_EQ(m.camera->object().position(), glm::vec3(-3, 80, 4));
}

TEST(MinimapOverlay, ThePainterDrawsTheMarkersInsideTheMapOnly) {
  Map m;
  m.overlay->AddMarker(m.near, {"circle"}, {1, 0, 0, 1}, 10.0f);
  m.overlay->AddMarker(m.far, {"circle"}, {0, 1, 0, 1}, 10.0f);
  m.engine.RunFrame(1.0 / 60);
  const glm::ivec2 screen(1280, 720);
  const engine::InterfaceLayout layout = engine::LayOutInterface(*m.engine.scene(), screen);
  engine::UiFrame frame;
  frame.layout = &layout;
  frame.minimap.overlay = m.overlay;
  frame.minimap.has_texture = true;
  frame.minimap.view_projection =
      engine::CameraProjection(*m.camera, 1.0f) * engine::CameraView(m.camera->object());
  engine::UiPainter painter;
  const auto& vertices = painter.Paint(frame);
  int red = 0;
  int green = 0;
  glm::vec2 red_centre(0.0f);
  for (const engine::UiVertex& v : vertices) {
    if (v.color == glm::vec4(1, 0, 0, 1)) {
      ++red;
      red_centre += v.position;
    }
    if (v.color == glm::vec4(0, 1, 0, 1)) ++green;
  }
  ASSERT_GT(red, 0);    // one marker: the polygon round its centre
  EXPECT_EQ(green, 0);  // outside the map
  red_centre /= static_cast<float>(red);
  // 5 units right of the player on a map 40 units across and 200 pixels wide: 25 pixels right
  // of the map's centre (the map is 200 x 200 at the top right, 20 from the edges).
  EXPECT_NEAR(red_centre.x, 1280 - 20 - 100 + 25, 1.0f);
  EXPECT_NEAR(red_centre.y, 720 - 20 - 100, 1.0f);
  // The map's texture is drawn in the overlay's rectangle.
  bool textured = false;
  for (const engine::UiVertex& v : vertices) textured = textured || v.shape.x == 2.0f;
  EXPECT_TRUE(textured);
}

}  // namespace
