// Turns the laid-out interface, the ad views and the share notice into one stream of
// triangles for the interface shader (CPU only; the renderer uploads and draws it in one
// call). Shapes are drawn exactly by the shader from their rectangle; icons and text come
// from the UiAtlas; the minimap shows the minimap camera's texture.
//
// Looks:
//   Image       its sprite in its colour (icons fitted in the rectangle), cut by its fill
//   Text        the text in its colour, wrapped to the rectangle's width, centred vertically
//   Button      a plate in its colour shaped by the sprite (a circle for icons), the icon in
//               white and the label on top; pressed: darker and a little smaller; not
//               interactable: grey and faded (or its disabled_sprite). A plate with alpha 0
//               leaves just the white icon and the label.
//   HoldButton  like a button, pressed while held
//   Joystick    a translucent base ring in its colour and a knob showing the axes
//   Minimap     the map cut to its mask, the markers, a border, the rim arrow
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_atlas.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/interface_layer.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Image;
class Text;

class MinimapOverlay;

struct UiVertex {
  glm::vec2 position{0.0f};  // screen pixels, origin bottom left
  glm::vec2 local{0.0f};     // 0..1 across the element's rectangle (for the fill cut)
  glm::vec2 uv{0.0f};        // atlas or minimap texture coordinates
  glm::vec4 color{1.0f};
  // x: mode (0 shape, 1 atlas distance field, 2 minimap texture in a shape)
  // y: corner radius in pixels; z: outline width in pixels (0 = filled)
  // w: fill method (0 none, 1 horizontal, 2 vertical, 3 radial)
  glm::vec4 shape{0.0f};
  // x, y: half size of the shape in pixels; z: fill amount; w: unused
  glm::vec4 extra{0.0f};
};

// What the minimap shows this frame (filled by the renderer).
struct MinimapView {
  const MinimapOverlay* overlay = nullptr;
  bool has_texture = false;         // the camera drew into the minimap texture
  glm::mat4 view_projection{1.0f};  // of the minimap camera, for the markers
};

// One frame of the interface: the layers of the interface stack, bottom to top, each painted
// over the ones before (the canvases, the minimap, the ad views, the share notice). With no
// layers, the `layout` of a scene's canvases and then the `minimap_layout` alone.
struct UiFrame {
  std::vector<const InterfaceLayer*> layers;
  const InterfaceLayout* layout = nullptr;
  const InterfaceLayout* minimap_layout = nullptr;
  double time = 0.0;  // unscaled seconds (animates the ads)
  MinimapView minimap;
  const UiElement* focus = nullptr;  // ringed, when it is on screen (with `layout` alone)
};

class UiPainter {
 public:
  // Builds the frame's triangles (six vertices a quad).
  const std::vector<UiVertex>& Paint(const UiFrame& frame);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  // The pixels the last Paint's triangles cover on a screen of `screen`, overlaps counted
  // each time: what drawing them costs the GPU in fragments.
  uint64_t PixelsDrawn(glm::ivec2 screen) const;
  // The same for the game's own interface alone: the canvases and the minimap, without the
  // ad views and the notice above them.
  uint64_t HudPixelsDrawn(glm::ivec2 screen) const;

  // Building blocks (public for tests and for the renderer's own overlays).
  enum class Fill { kNone, kHorizontal, kVertical, kRadial };
  // A rectangle, rounded rectangle or circle (a square with `radius` half its side), filled
  // or, with `outline`, a ring. Its triangles cover only what it can colour: a circle is a
  // polygon round it, a ring its band alone. `band` > 0 draws a filled shape's outer band of
  // that width alone (a drop shadow whose middle an opaque plate hides).
  void Shape(const ScreenRect& rect, glm::vec4 color, float radius, float outline = 0.0f,
             Fill fill = Fill::kNone, float amount = 1.0f, float band = 0.0f);
  void Icon(int icon, const ScreenRect& rect, glm::vec4 color, Fill fill = Fill::kNone,
            float amount = 1.0f);
  // A sprite by name in `rect` (see icons.h for the names).
  void SpriteIn(const std::string& sprite, const ScreenRect& rect, glm::vec4 color,
                Fill fill = Fill::kNone, float amount = 1.0f);
  enum class Align { kStart, kCenter, kEnd };
  void Text(const std::string& text, const ScreenRect& rect, float size_px, glm::vec4 color,
            Align align = Align::kCenter, bool wrap = true,
            UiAtlas::Face face = UiAtlas::Face::kBody);

 private:
  // The triangles over the part of `drawn` that a shape of `element` with corner `radius` can
  // colour (all of it, or its outer `band`), with the texture coordinates of a quad over
  // `drawn` from `uv_min` (top left) to `uv_max`.
  void Cover(const ScreenRect& drawn, const ScreenRect& element, float radius, float band,
             glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color, glm::vec4 shape, glm::vec4 extra);
  void Quad(const ScreenRect& rect, const ScreenRect& element, glm::vec2 uv_min, glm::vec2 uv_max,
            glm::vec4 color, glm::vec4 shape, glm::vec4 extra);
  void PaintCanvases(const InterfaceLayout& layout, const UiElement* focus,
                     const MinimapView& minimap);
  void PaintElement(const LaidOutElement& e, const MinimapView& minimap);
  // An image's sprite, shaded from bottom to top when it has a top colour.
  void PaintImage(const LaidOutElement& e, const Image& image);
  void PaintMinimap(const LaidOutElement& e, const MinimapOverlay& overlay,
                    const MinimapView& view);
  // The rim arrow towards the overlay's pointer, when it lies outside the map.
  void PaintMinimapPointer(const ScreenRect& r, const MinimapOverlay& overlay,
                           const MinimapView& view, const LaidOutElement& e);
  // A flat triangle in `color`.
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  void PaintAds(const AdOverlayLayout& ads, double time);
  void PaintNotice(const std::string& notice, glm::ivec2 screen);

  uint64_t PixelsOf(size_t begin, size_t end, glm::ivec2 screen) const;

  std::vector<UiVertex> vertices_;
  size_t hud_vertices_ = 0;  // the first vertices_, the canvases' and the minimap's
  float scale_ = 1.0f;       // pixels per reference pixel of the element being painted
  double time_ = 0.0;  // the frame's unscaled seconds (presses, focus, counting animate by it)
  void PaintCountingText(const LaidOutElement& e, const engine::Text& text);
};

}  // namespace engine
