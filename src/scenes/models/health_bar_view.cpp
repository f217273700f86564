#include "scenes/models/health_bar_view.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/shared_lookups.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/view.h"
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

glm::vec2 HealthBarView::ClearOf(glm::vec2 centre, glm::vec2 half_size,
                                 const std::vector<engine::ScreenRect>& covers, float gap) {
  // Each move goes down, so at most one move per cover: the banner, then the timer under it.
  for (size_t moves = 0; moves <= covers.size(); ++moves) {
    float below = centre.y;
    for (const engine::ScreenRect& c : covers) {
      const bool meets = centre.x + half_size.x > c.min.x && centre.x - half_size.x < c.max.x &&
                         centre.y + half_size.y > c.min.y && centre.y - half_size.y < c.max.y;
      if (meets) below = std::min(below, c.min.y - gap - half_size.y);
    }
    if (below == centre.y) break;
    centre.y = below;
  }
  return centre;
}

void HealthBarView::OnStarted() {
  // Every creature has a bar: the camera is looked up once for all of them.
  camera_ = scene().System<engine::SharedLookups>().Find("PlayerCam");
  rest_position_ = object().local().position;
  rest_scale_ = object().local().scale;
}

// Moves a bar that would lie under the covers to where its picture clears them. Brought down
// at its own distance a far bar would sink into the ground, so it goes on the ray through its
// new place, near the camera and scaled down to look the same: in front of the world there.
void HealthBarView::KeepClear() {
  object().local().position = rest_position_;
  object().local().scale = rest_scale_;
  if (!keep_clear_of || !camera_) return;
  const auto* camera = camera_->Get<engine::Camera>();
  if (camera == nullptr || camera->orthographic || camera->drawn_size.x <= 0 ||
      camera->drawn_size.y <= 0) {
    return;
  }
  const glm::vec2 screen(camera->drawn_size);
  const glm::mat4 view = engine::CameraView(*camera_);
  const glm::mat4 projection = engine::CameraProjection(*camera, screen.x / screen.y);
  const glm::vec4 in_view = view * glm::vec4(object().position(), 1.0f);
  const float depth = in_view.z;
  if (depth <= camera->near_plane) return;  // behind the camera: not seen at all
  const glm::vec4 clip = projection * in_view;
  const glm::vec2 centre = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
  // World units per screen pixel at the bar's distance.
  const float per_pixel = 2.0f * depth / (projection[1][1] * screen.y);
  const glm::vec2 half_size = glm::vec2(width + 0.08f, thickness + 0.08f) * 0.5f / per_pixel;
  const float gap = 6.0f * engine::CanvasScale({1280.0f, 720.0f}, camera->drawn_size);
  const glm::vec2 placed = ClearOf(centre, half_size, keep_clear_of(camera->drawn_size), gap);
  if (placed.y == centre.y) return;
  const glm::vec2 ndc = placed / screen * 2.0f - 1.0f;
  const glm::vec3 ray{ndc.x / projection[0][0], ndc.y / projection[1][1], 1.0f};
  const float near_depth = std::min(depth, std::max(2.0f, 4.0f * camera->near_plane));
  object().set_position(glm::vec3(glm::inverse(view) * glm::vec4(ray * near_depth, 1.0f)));
  object().local().scale = rest_scale_ * (near_depth / depth);
}

void HealthBarView::OnLateFrame() {
  if (camera_ && camera_->active_in_hierarchy()) object().set_rotation(camera_->rotation());
  KeepClear();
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
