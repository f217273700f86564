#include "engine/render/camera_sight.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "support/test_names.h"

namespace engine {
namespace {

// A screen camera at the origin looking along +Z (60 degrees high, far plane 600), and maybe
// a second camera as the case sets it, in a loaded scene.
struct Setting {
  std::string name;
  bool second_is_minimap = false;   // a minimap camera looking along -Z
  bool second_is_inactive = false;  // a screen camera looking along -Z, switched off
  bool second_looks_back = false;   // a screen camera looking along -Z
  glm::ivec2 drawn{0};              // the first camera's last drawn size
  glm::vec3 centre{0.0f};
  float radius = 0.5f;
  bool seen = false;
};

class CameraSightTest : public ::testing::TestWithParam<Setting> {};

TEST_P(CameraSightTest, SeesWhatAScreenCameraCouldShow) {
  const Setting& c = GetParam();
  Engine engine;
  CameraSight* sight = nullptr;
  engine.registry().Register("View", [&](Scene& s) {
    s.Create("Eye").Add<Camera>().drawn_size = c.drawn;
    if (c.second_is_minimap || c.second_is_inactive || c.second_looks_back) {
      SceneObject& back = s.Create("Back");
      back.set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
      back.Add<Camera>().minimap_output = c.second_is_minimap;
      if (c.second_is_inactive) back.SetActive(false);
    }
    sight = &s.System<CameraSight>();
  });
  engine.LoadNow("View");
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(sight->Sees(c.centre, c.radius), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraSightTest,
    ::testing::Values(
        Setting{"ahead", false, false, false, {0, 0}, {0, 0, 10}, 0.5f, true},
        Setting{"behind", false, false, false, {0, 0}, {0, 0, -10}, 0.5f, false},
        Setting{
            "behind_but_reaching_into_view", false, false, false, {0, 0}, {0, 0, -1}, 2.0f, true},
        Setting{"beyond_the_far_plane", false, false, false, {0, 0}, {0, 0, 700}, 0.5f, false},
        // 16:9 before the first drawing: 10 m ahead, 15 m aside is outside (about 45 degrees
        // each side).
        Setting{"aside_of_a_16_9_view", false, false, false, {0, 0}, {15, 0, 10}, 0.5f, false},
        Setting{"aside_of_a_wide_view_that_drew",
                false,
                false,
                false,
                {3000, 600},
                {15, 0, 10},
                0.5f,
                true},
        Setting{"behind_a_minimap_camera_looks_at",
                true,
                false,
                false,
                {0, 0},
                {0, 0, -10},
                0.5f,
                false},
        Setting{"behind_an_inactive_camera_looks_at",
                false,
                true,
                false,
                {0, 0},
                {0, 0, -10},
                0.5f,
                false},
        Setting{"behind_a_second_screen_camera_looks_at",
                false,
                false,
                true,
                {0, 0},
                {0, 0, -10},
                0.5f,
                true}),
    testing_support::CaseName());

TEST(CameraSight, WithNoScreenCameraEverythingCountsAsSeen) {
  Engine engine;
  CameraSight* sight = nullptr;
  engine.registry().Register("Empty", [&](Scene& s) {
    s.Create("Map").Add<Camera>().minimap_output = true;
    sight = &s.System<CameraSight>();
  });
  engine.LoadNow("Empty");
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(sight->Sees({0, 0, -10}, 0.5f));
}

TEST(CameraSight, FollowsTheCameraFromFrameToFrame) {
  Engine engine;
  CameraSight* sight = nullptr;
  SceneObject* eye = nullptr;
  engine.registry().Register("Turn", [&](Scene& s) {
    eye = &s.Create("Eye");
    eye->Add<Camera>();
    sight = &s.System<CameraSight>();
  });
  engine.LoadNow("Turn");
  engine.RunFrame(1.0 / 60.0);
  ASSERT_FALSE(sight->Sees({0, 0, -10}, 0.5f));
  eye->set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  // Within the frame the views stay as they were built; the next frame sees the turn.
  EXPECT_FALSE(sight->Sees({0, 0, -10}, 0.5f));
  engine.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(sight->Sees({0, 0, -10}, 0.5f));
}

}  // namespace
}  // namespace engine
