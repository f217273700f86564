// The minimap overlay: an interface element that shows, in its rectangle, what a top-down
// camera sees around the player, with a marker per tracked object (a creature).
//
// Set-up: put a MinimapOverlay on an object under a canvas (it is laid out like any element),
// usually one with a Canvas of its own on the minimap layer of the interface stack
// (Canvas::Layer::kMinimap, minimap_layer.h), and a Camera with `minimap_output` in the scene,
// looking down (MinimapCam or the scene turns it). Late in every frame the overlay moves that
// camera over the player it follows (keeping the camera's height) and forgets markers whose target
// has been destroyed. The map is drawn in the overlay's rectangle, cut to the shape of `mask`, then
// the markers, then the overlay object's children (a frame, the player's marker image) on top.
//
// A marker shows while its target is active in the hierarchy and inside the map; it goes when
// it is removed (MinimapMarker::Remove, RemoveMarkersOf) or when its target is destroyed.
// The overlay may also point the way to one object the map cannot show: while `pointer` lies
// outside the map, an arrow at the map's rim points towards it.
// Headless, all of this is data: the camera still follows and markers come and go, nothing is
// drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_element.h"

namespace engine {

class MinimapOverlay;

// A handle to one marker. Removing it twice, or after the overlay has gone, does nothing.
class MinimapMarker {
 public:
  MinimapMarker() = default;
  // Takes the marker off the map. Returns false when it was already gone.
  bool Remove();
  // The marker is still on the overlay (its target may be inactive, so not drawn).
  bool alive() const;
  uint32_t id() const { return id_; }

 private:
  friend class MinimapOverlay;
  MinimapMarker(MinimapOverlay* overlay, uint32_t id) : overlay_(overlay), id_(id) {}
  Ref<MinimapOverlay> overlay_;
  uint32_t id_ = 0;
};

class MinimapOverlay : public UiElement {
 public:
  struct Marker {
    uint32_t id = 0;
    Ref<SceneObject> target;
    Sprite sprite;
    Color color{1.0f};
    float size = 0.0f;  // reference pixels; 0 uses marker_size
  };

  // A marker shows only inside this share of the round map's radius.
  static constexpr float kMarkerRim = 0.96f;

  Sprite mask{"circle"};                        // shape of the map window
  Color background{0.12f, 0.16f, 0.12f, 1.0f};  // shown where the camera draws nothing
  Color border_color{0.05f, 0.05f, 0.05f, 0.85f};
  float border_width = 4.0f;  // reference pixels; 0 for none
  float marker_size = 22.0f;  // reference pixels
  // The camera the map shows; empty means the scene's first active camera with
  // minimap_output.
  Ref<Camera> camera;
  bool follow_player = true;  // move the camera over the player every late frame
  // The object the rim arrow points to while it is outside the map; empty for no arrow.
  Ref<SceneObject> pointer;
  Color pointer_color{1.0f, 0.82f, 0.18f, 1.0f};
  float pointer_size = 26.0f;  // reference pixels, tip to tail

  // The object the map follows (the selected character). nullptr stops following.
  void set_player(SceneObject* player) { player_ = player; }
  SceneObject* player() const { return player_.get(); }

  MinimapMarker AddMarker(SceneObject* target, Sprite sprite, Color tint, float size = 0.0f);
  // Removes every marker of `target`; returns how many went.
  size_t RemoveMarkersOf(const SceneObject* target);
  bool RemoveMarker(uint32_t id);
  bool HasMarker(uint32_t id) const;
  // Markers whose target still exists.
  size_t marker_count() const;
  const std::vector<Marker>& markers() const { return markers_; }

  // The camera the map shows now (see `camera`), or nullptr.
  Camera* map_camera() const;
  // How far from the player, in world units, the round map shows the ground and its markers
  // (from the map camera's orthographic half height); 0 without a camera.
  float range() const;

  // The map takes the pointer that lands on it.
  bool BlocksPointer() const override { return true; }

 protected:
  void OnLateFrame() override;

 private:
  Ref<SceneObject> player_;
  mutable Ref<Camera> found_camera_;  // the last camera map_camera() found by searching
  std::vector<Marker> markers_;
  uint32_t next_id_ = 1;
};

}  // namespace engine
