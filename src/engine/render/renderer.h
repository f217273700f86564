// The renderer: draws a scene, its interface, the ad views and the share notice into the
// current OpenGL context, then answers the frame's screen-capture requests.
//
// One frame, each step a function of its own:
//   1. takes the interface's layout (the stack's, or the scene's canvases and minimap alone),
//      finds the minimap overlay (on the minimap layer, else on a canvas), and takes the
//      cameras, the sun and the mesh renderers from the scene's RenderSet (render_set.h; the
//      scene is never searched); then groups what each view sees into instanced batches;
//   2. the minimap camera draws into the minimap texture (no shadows, no fog);
//   3. the sun's shadow map, around the main camera's view;
//   4. every other active camera, in order of depth, into its viewport: the opaque batches,
//      the sky behind them (or the clear colour), then the translucent ones back to front;
//   5. the interface's layers in order (canvases, minimap, ad views, notice) in one draw call;
//   6. the capture requests of ScreenCaptures.
// Objects that share a MeshRef draw in one instanced call per pass; the draw calls of a frame
// are about (meshes in view) x (passes) + 3.
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (GameWindow gives one). Headless
// nothing of this exists: the scene components are data only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class DiskCache;
class Scene;
class InterfaceStack;
class UiElement;

struct RenderFrame {
  Scene* scene = nullptr;  // nullptr: just the interface
  // The interface's layers, drawn in order over the scene (laid out for `screen` by the
  // caller). nullptr: the scene's canvases alone.
  const InterfaceStack* interface = nullptr;
  double time = 0.0;             // unscaled seconds (animations of the overlays)
  glm::ivec2 screen{1280, 720};  // framebuffer pixels
};

class Renderer {
 public:
  // Compiles the shaders and builds the textures; the interface atlas and the patterns come
  // from `cache` when it has them (see DiskCache). Throws std::runtime_error with the reason
  // when the context cannot run them.
  explicit Renderer(const DiskCache* cache = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(const RenderFrame& frame);

  // The graphics quality (render_quality.h), high until set; the next frame draws with it.
  void set_quality(RenderQuality quality);
  RenderQuality quality() const { return quality_; }

  const RenderStats& stats() const;
  // Waits until the GPU has finished everything drawn so far (for measuring, never per frame).
  void Finish() const;
  // The interface layout of the last frame (what the pointer sees).
  const InterfaceLayout& layout() const;

  // Reads the finished frame from the back buffer (call before the swap): RGBA, top row
  // first, alpha 255.
  bool ReadScreen(CapturedImage* image) const;

  // Clears the screen and nothing else (the baseline of the frame benchmark).
  void Clear(glm::ivec2 screen, glm::vec4 color);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderQuality quality_ = kDefaultQuality;
};

}  // namespace engine
