// Graphics quality: three levels, each a fixed set of what the renderer spends its time on.
//
//   high    everything: sun shadows, the full resolution, the cameras' own far planes, every
//           model at full detail (the game's look; the default);
//   medium  smaller shadow map, 85 % resolution, a shorter view (320 m), models past 80 m
//           simplified;
//   low     for software GL and weak GPUs: no shadows, half resolution, a short view (120 m),
//           models past 25 m simplified and the minimap drawn from simplified meshes, its
//           picture kept while it moves less than a texel (up to 15 frames), no footprints or
//           falling leaves. On llvmpipe with two threads a level frame at 1280x720 costs
//           about a quarter of high (bench_render_frame, BM_LowQualityLevelFrame), and against
//           an older build bench_process_runs' BM_LevelFrameAgainstBaseline says how much.
//
// The level of a run: `--quality` when given, else the stored setting `kQualitySettingKey`,
// else high. A stored value that is not a level reads as high, so odd saved data never
// breaks the picture. The renderer applies a level at once (Renderer::set_quality).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Stored as its number: keep the values.
enum class RenderQuality : int { kLow = 0, kMedium = 1, kHigh = 2 };

inline constexpr RenderQuality kDefaultQuality = RenderQuality::kHigh;

// The preference store key of the player's choice (an integer, RenderQuality's value).
inline constexpr const char* kQualitySettingKey = "settings.quality";

// What a level sets.
struct QualitySettings {
  bool shadows = true;         // the sun casts shadows (when the scene's light asks for them)
  int shadow_map_size = 2048;  // texels along a side of the shadow map
  // The scene is drawn at this share of the window's pixels along each side, then scaled up;
  // the interface is always drawn at full resolution.
  float resolution_scale = 1.0f;
  // Nothing farther than this from the camera is drawn (world units; it shortens a camera's
  // far plane, never lengthens it). 0: the camera's far plane.
  float draw_distance = 0.0f;
  // Models farther than this are drawn with their simplified stand-in (mesh_simplify.h), and
  // the minimap draws only stand-ins. 0: never.
  float simplify_distance = 0.0f;
  // The finer effects (footprints, falling leaves) are drawn; sparks, dust and splashes always.
  bool fine_effects = true;
  // The minimap's picture is kept for up to this many frames while its view stays within a
  // texel of the one it was drawn from (the markers are placed on the picture as it was
  // drawn), so a map that scrolls slowly is drawn a few times a second. 1: every frame.
  int map_frames = 1;
};

constexpr QualitySettings SettingsOf(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::kLow:
      return {false, 1024, 0.5f, 120.0f, 25.0f, false, 15};
    case RenderQuality::kMedium:
      return {true, 1024, 0.85f, 320.0f, 80.0f, true, 1};
    case RenderQuality::kHigh:
      break;
  }
  return {true, 2048, 1.0f, 0.0f, 0.0f, true, 1};
}

// "low", "medium", "high".
constexpr const char* QualityName(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::kLow:
      return "low";
    case RenderQuality::kMedium:
      return "medium";
    case RenderQuality::kHigh:
      break;
  }
  return "high";
}

// The level named `name` ("low", "medium", "high"), or nothing.
constexpr std::optional<RenderQuality> ParseQuality(std::string_view name) {
  for (RenderQuality q : {RenderQuality::kLow, RenderQuality::kMedium, RenderQuality::kHigh}) {
    if (name == QualityName(q)) return q;
  }
  return std::nullopt;
}

// The level of a stored value; anything that is not a level's number reads as the default.
constexpr RenderQuality QualityFromStored(long long value) {
  switch (value) {
    case static_cast<int>(RenderQuality::kLow):
      return RenderQuality::kLow;
    case static_cast<int>(RenderQuality::kMedium):
      return RenderQuality::kMedium;
    case static_cast<int>(RenderQuality::kHigh):
      return RenderQuality::kHigh;
    default:
      return kDefaultQuality;
  }
}

}  // namespace engine
