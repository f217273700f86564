#include "scenes/models/health_bar_view.h"

#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace scenes {

namespace {

engine::Material Flat(glm::vec4 color) {
  engine::Material m = engine::Material::Colored(color);
  m.emission = 1.0f;  // readable in shade and in sun alike
  m.specular = 0.0f;
  return m;
}

}  // namespace

HealthBarView& HealthBarView::Attach(engine::SceneObject& bar, engine::Image& life_image) {
  auto& view = bar.Add<HealthBarView>();
  view.life = &life_image;
  const auto unit = engine::shapes::Box(glm::vec3(1.0f));
  engine::SceneObject& back = bar.AddChild("BarBack");
  back.local().scale = {view.width + 0.08f, view.thickness + 0.08f, 0.02f};
  auto& back_renderer = back.Add<engine::MeshRenderer>(unit, Flat({0.08f, 0.08f, 0.08f, 1.0f}));
  back_renderer.shadows = engine::MeshRenderer::Shadows::kOff;
  back_renderer.on_minimap = false;
  engine::SceneObject& fill = bar.AddChild("BarFill");
  fill.local().position = {0.0f, 0.0f, -0.02f};
  fill.local().scale = {view.width, view.thickness, 0.02f};
  auto& fill_renderer = fill.Add<engine::MeshRenderer>(unit, Flat({0.25f, 0.85f, 0.25f, 1.0f}));
  fill_renderer.shadows = engine::MeshRenderer::Shadows::kOff;
  fill_renderer.on_minimap = false;
  view.fill_ = &fill;
  return view;
}

void HealthBarView::OnStarted() {
  camera_ = scene().Find("PlayerCam");
}

void HealthBarView::OnLateFrame() {
  if (camera_ && camera_->active_in_hierarchy()) object().set_rotation(camera_->rotation());
  if (!life || !fill_) return;
  const float amount = life->fill_amount();
  if (amount == shown_) return;
  shown_ = amount;
  // The fill shrinks towards the bar's left end (seen from the camera).
  engine::Transform& t = fill_->local();
  t.scale.x = width * amount + 1e-4f;
  t.position.x = -width * (1.0f - amount) * 0.5f;
  // An empty bar shows only its back.
  if (auto* r = fill_->Get<engine::MeshRenderer>()) r->visible = amount > 0.0f;
}

}  // namespace scenes
