// The minimap camera's heading, the turntable camera's orbit per physics step and the spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/cameras/camera_rotate.h"
#include "game/cameras/car_rotate.h"
#include "game/cameras/minimap_cam.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;

// Runs the camera and spinner components in small scenes and compares the resulting poses with
// angles worked out by hand. Each scene builder runs inside LoadNow and stores object pointers in
// the test's locals, so those are usable only after the load. Frames then advance the components,
// and the helpers turn direction vectors into headings that can be compared across the 180 degree
// seam.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Signed yaw of a horizontal direction, degrees: 0 along +z, 90 along +x.
float YawOf(const glm::vec3& v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

// Folds the difference into -180 to 180, since YawOf never reports more than 180. A yaw of 270
// reads back as -90, and -90 - 270 = -360 folds to 0; 350 against 10 gives 340, then -20.
float AngleDifference(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

TEST(MinimapCam, LooksStraightDownWithTheTopOfTheMapInThePlayersHeading) {
  Engine e;
  SceneObject* player = nullptr;
  SceneObject* camera = nullptr;
  e.registry().Register("T", [&](Scene& s) {
    player = &s.Create("Player");
    camera = &s.Create("MinimapCamera");
    camera->set_position({3.0f, 80.0f, -2.0f});
    camera->Add<game::MinimapCam>().player = player;
  });
  e.LoadNow("T");
  for (float yaw : {0.0f, 37.0f, 135.0f, 270.0f}) {
    // A slope under the player tilts it; the map still turns with the heading only.
    player->set_euler_degrees({12.0f, yaw, -5.0f});
    e.RunFrame(1.0 / 60);
    ExpectNear(camera->forward(), glm::vec3(0.0f, -1.0f, 0.0f));
    // A camera looking straight down has no heading in its forward vector, so the heading is read
    // from its up vector, which is the top of the map.
    EXPECT_NEAR(AngleDifference(YawOf(camera->up()), yaw), 0.0f, 1e-2f) << yaw;
    EXPECT_EQ(camera->position(), glm::vec3(3.0f, 80.0f, -2.0f));
  }
}

// The expected rate is speed divided by the physics step: 1.25 degrees at 0.02 s is 50 steps a
// second, so 62.5 degrees.
struct OrbitCase {
  const char* name;
  double physics_step;
  float speed;
  float degrees_per_second;
};

class Orbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(Orbit, TurnsSpeedDegreesPerPhysicsStepAboutTheTarget) {
  const OrbitCase& c = GetParam();
  Engine e;
  e.clock().set_physics_step(c.physics_step);
  SceneObject* camera = nullptr;
  const glm::vec3 pivot(5.0f, 1.0f, -4.0f);
  e.registry().Register("T", [&](Scene& s) {
    SceneObject& target = s.Create("Target");
    target.set_position(pivot);
    camera = &s.Create("RotateCamera");
    camera->set_position(pivot + glm::vec3(0.0f, 3.0f, -10.0f));
    camera->LookAt(pivot);
    auto& orbit = camera->Add<game::CameraRotate>();
    orbit.target = &target;
    orbit.speed = c.speed;
  });
  e.LoadNow("T");
  // Two seconds of 60 fps frames; the angle is kept below 180 degrees so it reads back plainly.
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60);
  const glm::vec3 offset = camera->position() - pivot;
  // The start offset has a yaw of 180. After 62.5 degrees the yaw of 242.5 reads as -117.5; the
  // difference of -297.5 folds back to 62.5. Sixty frames of 1/60 s make one second, so the angle
  // equals the rate.
  const float turned = AngleDifference(YawOf(offset), YawOf({0.0f, 0.0f, -10.0f}));
  EXPECT_NEAR(turned, c.degrees_per_second, 0.05f);
  EXPECT_NEAR(offset.y, 3.0f, 1e-4f);
  // Turning about the vertical through the target must keep both the height and the horizontal
  // radius, so drift in either shows here.
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 10.0f, 1e-3f);
  // The camera turns with its orbit: it still looks at the target.
  ExpectNear(camera->forward(), glm::normalize(pivot - camera->position()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Orbit,
                         ::testing::Values(OrbitCase{"fifty_steps_a_second", 0.02, 1.25f, 62.5f},
                                           OrbitCase{"hundred_steps_a_second", 0.01, 1.25f, 125.0f},
                                           OrbitCase{"twenty_five_steps_a_second", 0.04, 1.25f,
                                                     31.25f},
                                           OrbitCase{"faster", 0.02, 2.0f, 100.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CameraRotate, DefaultSpeedIsOneAndAQuarterDegreesPerStep) {
  EXPECT_EQ(game::CameraRotate().speed, 1.25f);
  // The two speeds have different units: CameraRotate counts degrees per physics step, CarRotate
  // degrees per second.
  EXPECT_EQ(game::CarRotate().speed, 5.0f);
}

TEST(CarRotate, AnUprightObjectTurnsSpeedDegreesPerSecondAboutItsOwnVertical) {
  for (double frame : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    Engine e;
    SceneObject* spinner = nullptr;
    e.registry().Register("T", [&](Scene& s) {
      spinner = &s.Create("Car");
      spinner->set_position({1.0f, 2.0f, 3.0f});
      spinner->set_euler_degrees({0.0f, 20.0f, 0.0f});
      spinner->Add<game::CarRotate>().speed = 30.0f;
    });
    e.LoadNow("T");
    // Rounded because the division can land just below a whole number, and truncating would lose a
    // frame. The three rates give 60, 120 and 288 frames.
    const int frames = static_cast<int>(std::lround(2.0 / frame));
    for (int i = 0; i < frames; ++i) e.RunFrame(frame);
    // From 20 degrees, two seconds at 30 degrees a second end at 80, whatever the frame length.
    EXPECT_NEAR(AngleDifference(YawOf(spinner->forward()), 80.0f), 0.0f, 0.01f) << frame;
    ExpectNear(spinner->up(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(spinner->position(), glm::vec3(1.0f, 2.0f, 3.0f));
  }
}

}  // namespace
