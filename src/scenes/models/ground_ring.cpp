/*
 * Builds flat, upward-facing ring meshes around the local origin and attaches them to scene
 * objects. Both ring builders supply only a vertex placement function to a shared band generator,
 * one at constant height and one following a height function. The resulting mesh is then handed to
 * AddRing, which gives it a child object and a renderer.
 */
#include "scenes/models/ground_ring.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace scenes {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A band of `segments` quads; `point(angle, outer)` places each vertex.
template <class Point>
engine::MeshRef Band(const char* name, int segments, Point point) {
  engine::Mesh mesh;
  mesh.name = name;
  // The inclusive bound repeats the first angle at the end, so u runs from 0 to 1 without wrapping
  // back across the last quad; 4 segments give 10 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    for (int outer = 0; outer < 2; ++outer) {
      engine::Vertex v;
      v.position = point(a, outer == 1);
      v.uv = {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(outer)};
      mesh.vertices.push_back(v);
    }
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<uint32_t>(2 * i);
    // Counter-clockwise seen from above: the band faces up.
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  return engine::MakeMesh(std::move(mesh));
}

}  // namespace

engine::MeshRef FlatRing(float radius, float width, int segments) {
  // A width over twice the radius closes the hole instead of going negative: radius 1, width 3
  // gives inner 0, outer 2.5.
  const float inner = std::max(0.0f, radius - width * 0.5f);
  const float outer = radius + width * 0.5f;
  return Band("flat_ring", segments, [&](float a, bool out) {
    const float r = out ? outer : inner;
    return glm::vec3(r * std::sin(a), 0.0f, r * std::cos(a));
  });
}

engine::MeshRef DrapedRing(glm::vec2 centre, float radius, float width, float lift,
                           const std::function<float(float, float)>& height, int segments) {
  const float inner = std::max(0.0f, radius - width * 0.5f);
  const float outer = radius + width * 0.5f;
  // Heights are stored relative to the centre's, so the ring's object must stand at ground level
  // there. Ground 5 at the centre and 5.3 at a vertex, with lift 0.1, gives y = 0.4.
  const float base = height(centre.x, centre.y);
  return Band("draped_ring", segments, [&](float a, bool out) {
    const float r = out ? outer : inner;
    const glm::vec2 p = centre + r * glm::vec2(std::sin(a), std::cos(a));
    return glm::vec3(p.x - centre.x, height(p.x, p.y) + lift - base, p.y - centre.y);
  });
}

engine::SceneObject& AddRing(engine::SceneObject& parent, const char* name, engine::MeshRef mesh,
                             glm::vec4 colour, bool on_minimap) {
  engine::SceneObject& ring = parent.AddChild(name);
  engine::Material material = engine::Material::Colored(colour);
  material.emission = 1.0f;
  auto& renderer = ring.Add<engine::MeshRenderer>(std::move(mesh), material);
  renderer.shadows = engine::MeshRenderer::Shadows::kOff;
  renderer.receive_shadows = false;
  renderer.on_minimap = on_minimap;
  return ring;
}

}  // namespace scenes
