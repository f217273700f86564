// The menu's camera aims at its stage by the view's shape: upright it looks higher, so the
// stage comes down under the buttons that stand over it on a phone.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "scenes/screens/stage_aim.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;

TEST(StageAim, LooksAtTheUprightTargetOnlyWhileTheViewIsTallerThanWide) {
  Engine e;
  SceneObject* camera = nullptr;
  e.registry().Register("T", [&](Scene& s) {
    camera = &s.Create("Camera");
    camera->set_position({0.0f, 2.0f, -4.6f});
    camera->Add<engine::Camera>();
    auto& aim = camera->Add<scenes::StageAim>();
    aim.target = {0.0f, 1.05f, 1.0f};
    aim.upright_target = {0.0f, 2.0f, 1.0f};
  });
  e.LoadNow("T");
  const glm::vec3 to_stage = glm::normalize(glm::vec3(0.0f, 1.05f, 1.0f) - camera->position());
  const glm::vec3 to_upright = glm::normalize(glm::vec3(0.0f, 2.0f, 1.0f) - camera->position());
  struct Case {
    glm::ivec2 drawn;
    glm::vec3 ahead;
  };
  // Nothing drawn yet counts as landscape; a square view too.
  for (const Case& c :
       {Case{{0, 0}, to_stage}, Case{{1280, 720}, to_stage}, Case{{720, 1280}, to_upright},
        Case{{800, 800}, to_stage}, Case{{1170, 2532}, to_upright}}) {
    camera->Get<engine::Camera>()->drawn_size = c.drawn;
    e.RunFrame(1.0 / 60);
    const glm::vec3 ahead = camera->forward();
    EXPECT_GT(glm::dot(ahead, c.ahead), 0.9999f) << c.drawn.x << "x" << c.drawn.y;
  }
}

}  // namespace
