/*
 * Gives a scene a camera and a canvas showing the title, enough for it to open on something
 * readable.
 */
#include "scenes/placeholder_screen.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace scenes {

void BuildPlaceholderScreen(engine::Scene& scene, const std::string& title) {
  engine::SceneObject& camera = scene.Create("Main Camera");
  camera.Add<engine::Camera>();
  engine::SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  engine::SceneObject& label = canvas.AddChild("Title");
  auto& text = label.Add<engine::Text>();
  text.text = title;
  // Anchored to the middle with no offset, so the title stays centred at any screen size.
  text.rect = engine::RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {800, 120});
  text.font_size = 64;
}

}  // namespace scenes
