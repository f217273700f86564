// The follow camera as the level scene uses it: it turns to look where the character runs,
// the player can turn it, the stick is read in its view, and a creature fought stays in frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/hunted_creatures.h"
#include "game/screens/in_app_purchase.h"

namespace {

using engine::SceneObject;
using game::PlayerCamera;

constexpr double kFrame = 1.0 / 60.0;

struct TravelScene {
  engine::Engine engine;
  SceneObject* target = nullptr;
  SceneObject* camera = nullptr;
  PlayerCamera* view = nullptr;
  game::HuntedCreature* creature = nullptr;

  explicit TravelScene(bool with_creature = false) {
    game::InAppurchase::count = 0;
    engine.registry().Register("T", [this, with_creature](engine::Scene& s) {
      target = &s.Create("Player");
      target->set_tag("Player");
      camera = &s.Create("PlayerCam");
      camera->set_position({0.0f, 4.0f, -7.0f});
      view = &camera->Add<PlayerCamera>();
      view->target = target;
      view->distance = 7.0f;
      view->height = 4.0f;
      view->look_along_travel = true;
      view->carry_with_target = true;
      if (with_creature) {
        // A pterosaur on the wing to the east, chasing the character.
        SceneObject& ptera = s.Create("Ptera");
        ptera.set_position({9.0f, 4.5f, 0.0f});
        creature = game::AddHuntedCreature(ptera, "PteraCollision");
        creature->Player = {target};
        creature->Player1 = {target};
      }
    });
    engine.LoadNow("T");
  }
  void Run(double seconds, glm::vec3 velocity = glm::vec3(0.0f)) {
    for (double t = 0.0; t < seconds; t += kFrame) {
      target->set_position(target->position() + velocity * static_cast<float>(kFrame));
      engine.RunFrame(kFrame);
    }
  }
  // Degrees between the camera's forward and the way to `point`.
  float AngleTo(const glm::vec3& point) const {
    const glm::vec3 to = glm::normalize(point - camera->position());
    return glm::degrees(std::acos(std::clamp(glm::dot(to, camera->forward()), -1.0f, 1.0f)));
  }
};

TEST(TravelView, RunningSouthTheCameraSwingsBehindAndLooksAheadWithTheHorizonInView) {
  TravelScene s;
  s.Run(0.2);
  EXPECT_NEAR(s.view->view_yaw(), 0.0f, 1e-3f) << "it starts along the character's heading";
  s.Run(4.0, {0.0f, 0.0f, -24.0f});
  EXPECT_NEAR(std::abs(s.view->view_yaw()), 180.0f, 5.0f);
  const glm::vec3 behind = s.camera->position() - s.target->position();
  EXPECT_GT(behind.z, 5.0f) << "north of a character running south";
  EXPECT_LT(std::abs(behind.x), 1.0f);
  EXPECT_NEAR(glm::length(behind), std::hypot(7.0f, 4.0f), 0.5f);
  EXPECT_LT(s.camera->forward().z, -0.9f) << "it looks south";
  // Aimed ahead and above the feet: the camera looks down less than 20 degrees, so with a
  // 60-degree view the horizon is on screen; the character is in view below the middle.
  EXPECT_GT(s.camera->forward().y, -std::sin(glm::radians(20.0f)));
  EXPECT_LT(s.AngleTo(s.target->position()), 28.0f);
}

TEST(TravelView, TheStickIsReadInTheViewAndHeldWhileTheCameraSwingsRound) {
  TravelScene s;
  s.Run(0.1);
  // Down on the stick runs towards the camera: south at first.
  glm::vec2 way = s.view->StickToWorld({0.0f, -1.0f});
  EXPECT_NEAR(way.x, 0.0f, 1e-4f);
  EXPECT_NEAR(way.y, -1.0f, 1e-4f);
  // Held down while the camera swings round behind the run: still south.
  for (int i = 0; i < 240; ++i) {
    way = s.view->StickToWorld({0.0f, -1.0f});
    s.Run(kFrame, glm::vec3(way.x, 0.0f, way.y) * 24.0f);
  }
  EXPECT_NEAR(std::abs(s.view->view_yaw()), 180.0f, 5.0f);
  EXPECT_NEAR(way.y, -1.0f, 1e-4f);
  // Let go and pushed up: away from the camera, which now looks south.
  s.view->StickToWorld({0.0f, 0.0f});
  way = s.view->StickToWorld({0.0f, 1.0f});
  EXPECT_LT(way.y, -0.99f);
  // Right on the stick is the screen's right: looking south, that is west.
  way = s.view->StickToWorld({1.0f, 0.0f});
  EXPECT_LT(way.x, -0.99f);
}

TEST(TravelView, ThePlayerTurnsTheViewAndItHoldsForAMoment) {
  TravelScene s;
  s.Run(0.1);
  s.view->OrbitBy(90.0f);
  EXPECT_NEAR(s.view->view_yaw(), 90.0f, 1e-3f);
  EXPECT_NEAR(s.view->control_yaw(), 90.0f, 1e-3f) << "the stick follows the turned view";
  // Running north, it does not swing back at once.
  s.Run(1.0, {0.0f, 0.0f, 20.0f});
  EXPECT_NEAR(s.view->view_yaw(), 90.0f, 1e-3f);
  const glm::vec3 behind = s.camera->position() - s.target->position();
  EXPECT_LT(behind.x, -5.0f) << "turned to look east it sits west of the character";
  s.Run(5.0, {0.0f, 0.0f, 20.0f});
  EXPECT_NEAR(s.view->view_yaw(), 0.0f, 5.0f) << "then it looks along the run again";
}

TEST(TravelView, ACreatureFoughtStaysInFrameAFlyerToo) {
  TravelScene s(/*with_creature=*/true);
  s.Run(3.0);
  ASSERT_EQ(s.view->fought(), &s.creature->object());
  EXPECT_NEAR(s.view->view_yaw(), 90.0f, 10.0f) << "turned towards the pterosaur";
  // Both in the 60-degree view, the flyer clear of the top of the screen (the HUD's strip).
  EXPECT_LT(s.AngleTo(s.creature->object().position()), 18.0f);
  EXPECT_LT(s.AngleTo(s.target->position() + glm::vec3(0.0f, 1.0f, 0.0f)), 25.0f);
  // Once it is dead, the camera goes back to the run.
  s.creature->enemyDeath = true;
  s.Run(0.1);
  EXPECT_EQ(s.view->fought(), nullptr);
}

}  // namespace
