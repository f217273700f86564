/*
 * Keeps the overlay's marker list and steers the map camera over the followed player. A
 * MinimapMarker holds the overlay and an id, not a pointer into the vector, whose elements move as
 * markers come and go. The queries treat a marker as gone as soon as its target is, though its
 * entry stays in the list until OnLateFrame or a removal purges it.
 */
#include "engine/render/minimap.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

bool MinimapMarker::Remove() {
  MinimapOverlay* overlay = overlay_.get();
  // Ids start at 1, so 0 marks an empty handle, such as AddMarker returns for a null target.
  if (overlay == nullptr || id_ == 0) return false;
  return overlay->RemoveMarker(id_);
}

bool MinimapMarker::alive() const {
  const MinimapOverlay* overlay = overlay_.get();
  return overlay != nullptr && overlay->HasMarker(id_);
}

MinimapMarker MinimapOverlay::AddMarker(SceneObject* target, Sprite sprite, Color tint,
                                        float size) {
  if (target == nullptr) return {};
  Marker m;
  m.id = next_id_++;
  m.target = target;
  m.sprite = std::move(sprite);
  m.color = tint;
  m.size = size;
  markers_.push_back(std::move(m));
  return {this, markers_.back().id};
}

size_t MinimapOverlay::RemoveMarkersOf(const SceneObject* target) {
  if (target == nullptr) return 0;
  // Entries purged here are left out of the returned count.
  std::erase_if(markers_, [](const Marker& m) { return !m.target; });
  return std::erase_if(markers_, [target](const Marker& m) { return m.target.get() == target; });
}

bool MinimapOverlay::RemoveMarker(uint32_t id) {
  bool removed = false;
  std::erase_if(markers_, [&](const Marker& m) {
    if (m.id != id) return false;
    removed = bool(m.target);  // a marker whose target went was gone already
    return true;
  });
  return removed;
}

bool MinimapOverlay::HasMarker(uint32_t id) const {
  return std::any_of(markers_.begin(), markers_.end(),
                     [id](const Marker& m) { return m.id == id && m.target; });
}

size_t MinimapOverlay::marker_count() const {
  return static_cast<size_t>(std::count_if(markers_.begin(), markers_.end(),
                                           [](const Marker& m) { return bool(m.target); }));
}

Camera* MinimapOverlay::map_camera() const {
  // An assigned camera wins even while inactive; only the remembered one is tested again before
  // use.
  if (Camera* c = camera.get()) return c;
  if (Camera* c = found_camera_.get(); c != nullptr && c->is_active_and_enabled()) return c;
  Camera* found = nullptr;
  scene().VisitActive([&](SceneObject& o) {
    // The visit carries on after a hit, so this keeps the first camera found.
    if (found != nullptr) return;
    for (const auto& b : o.behaviours()) {
      auto* c = dynamic_cast<Camera*>(b.get());
      if (c != nullptr && c->enabled() && c->minimap_output) {
        found = c;
        return;
      }
    }
  });
  // A failed search stores null, so the next call searches again.
  found_camera_ = found;
  return found;
}

float MinimapOverlay::range() const {
  // A half height of 50 gives 48; a camera that is not orthographic gives 0.
  const Camera* cam = map_camera();
  // Markers near the rim are left out (they would be cut by the border).
  return cam != nullptr && cam->orthographic ? cam->orthographic_half_height * kMarkerRim : 0.0f;
}

void MinimapOverlay::OnLateFrame() {
  // Runs before the early returns, so dead markers go even when no player is followed.
  std::erase_if(markers_, [](const Marker& m) { return !m.target; });
  SceneObject* player = player_.get();
  if (!follow_player || player == nullptr) return;
  Camera* cam = map_camera();
  if (cam == nullptr) return;
  const glm::vec3 p = player->position();
  SceneObject& cam_object = cam->object();
  cam_object.set_position({p.x, cam_object.position().y, p.z});
}

}  // namespace engine
