// What a frame drew, pass by pass: the draw calls, the triangles and the pixels of each, so a
// benchmark, a test or the trace can hold the cost of a frame to figures. Every pass that
// draws feeds its own entry (RenderStats::pass); the totals stay for the callers that read
// them.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

enum class RenderPass : int {
  kMinimap,    // the minimap camera into the minimap texture
  kShadow,     // the sun's shadow map
  kScene,      // the screen cameras (sky, opaque, translucent)
  kInterface,  // the interface's layers, the ad views and the notice
};
inline constexpr int kRenderPassCount = 4;

// "minimap", "shadow", "scene", "interface".
inline const char* RenderPassName(RenderPass pass) {
  switch (pass) {
    case RenderPass::kMinimap:
      return "minimap";
    case RenderPass::kShadow:
      return "shadow";
    case RenderPass::kScene:
      return "scene";
    case RenderPass::kInterface:
      return "interface";
  }
  return "?";
}

struct PassStats {
  int draws = 0;
  uint64_t triangles = 0;
  // Pixels (fragments) drawn, overdraw counted. The interface's are counted on the CPU from
  // its triangles, this frame; the scene passes' by the GPU (samples passed), read back a few
  // frames later so as never to wait for it: -1 while unknown or where the GPU cannot count
  // (OpenGL ES).
  int64_t pixels = -1;
};

struct RenderStats {
  int draw_calls = 0;
  uint64_t triangles = 0;
  int instances = 0;       // mesh instances drawn, all passes
  int batches = 0;         // instanced draw calls of meshes
  int cameras = 0;         // cameras drawn (the minimap's included)
  int shadow_casters = 0;  // instances the shadow pass drew
  int ui_vertices = 0;
  // Of the interface's pixels, those of the game's own interface (its canvases and the
  // minimap, without the ad views and the notice).
  int64_t hud_pixels = 0;
  double cpu_ms = 0.0;  // time spent in Render() on the CPU (the GPU may still be working)
  std::array<PassStats, kRenderPassCount> passes{};

  PassStats& pass(RenderPass p) { return passes[static_cast<size_t>(p)]; }
  const PassStats& pass(RenderPass p) const { return passes[static_cast<size_t>(p)]; }
};

}  // namespace engine
