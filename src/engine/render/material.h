// How a surface looks: a colour, an optional procedural pattern, and a few shading knobs.
//
// Materials are values: each MeshRenderer has its own, and objects with different materials
// but the same mesh still draw in one instanced batch (colour and pattern are per instance).
// Colours are plain RGBA in 0..1 as an artist picks them (sRGB-looking values).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

// Procedural textures, generated at start-up and tiled over the surface in the mesh's own
// space (so a moving creature's pattern moves with it).
enum class Pattern : uint8_t {
  kNone,     // flat colour
  kNoise,    // soft mottling
  kGrass,    // fine blades and patches
  kRock,     // cracks and grain
  kBark,     // vertical streaks
  kScales,   // reptile scales
  kSand,     // fine grain
  kChecker,  // a test checkerboard
  kCount,
};

// How the scene shader lights a surface.
enum class Surface : uint8_t {
  kObject,  // the colour and its pattern, triplanar in the mesh's own space
  // The ground: the colour is its grass; earth, rock and sand come in by slope, in patches and
  // by the mesh's shore weight (its uv.x, 0 inland to 1 on the beach).
  kGround,
  kWater,  // ripples moving with time, the sky mirrored, the sun's glint; the colour is the deep
};

struct Material {
  glm::vec4 color{1.0f};  // alpha < 1 draws translucent, after everything opaque
  Pattern pattern = Pattern::kNone;
  float pattern_scale = 1.0f;     // repeats per unit of the mesh's own space
  float pattern_strength = 0.5f;  // 0 = no pattern, 1 = full contrast
  float specular = 0.15f;         // 0 = matte, 1 = glossy highlight
  float emission = 0.0f;          // 0 = lit by the sun, 1 = shows its colour unlit
  // Every renderer of one mesh draws with the surface of the first of them seen in a frame.
  Surface surface = Surface::kObject;
  // Plants: how far the wind sways a vertex per unit of its height in the mesh (0: still).
  float sway = 0.0f;

  static Material Colored(glm::vec4 color, Pattern pattern = Pattern::kNone,
                          float pattern_scale = 1.0f) {
    Material m;
    m.color = color;
    m.pattern = pattern;
    m.pattern_scale = pattern_scale;
    return m;
  }
};

}  // namespace engine
