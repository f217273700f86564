// Triangle meshes and the procedural shapes scenes are built from (no asset files).
//
// A mesh is plain data on the CPU; the renderer uploads it the first time it is drawn and
// keeps the GPU copy while the mesh lives. Meshes are shared through MeshRef: every object
// that shows the same MeshRef is drawn in one instanced batch, so build a shape once and give
// it to all the objects that look alike. The shape functions below do that for you: the same
// arguments give back the same mesh while anyone still holds it.
//
// Units are world units. Shapes are centred on their local origin unless said otherwise; Y is
// up. Triangles wind counter-clockwise around their outward normal (right-hand rule, i.e.
// cross(b - a, c - a) points out of the surface).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

// What a skinned mesh adds to each vertex: the joints that move it and their weights, and the
// colours painted on it (its markings: stripes or spots drawn in `marking` where the mask says).
struct SkinVertex {
  glm::u8vec4 joints{0};                      // indices into the skin's joints
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};  // summing to 1
  glm::u8vec4 color{255};                     // rgb: the surface's colour; a: where markings show
  // rgb: the markings' colour; a: their kind (0 none, 128 stripes across the uv's x, 255 spots
  // on a grid of the uv); the uv says where (one stripe, or one spot cell, per unit).
  glm::u8vec4 marking{0};
};

struct Mesh;
using MeshRef = std::shared_ptr<const Mesh>;

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  // Empty, or one per vertex: the mesh is skinned (MeshRenderer::skin bends it).
  std::vector<SkinVertex> skin;
  // A coarser mesh of the same thing (skinned alike) drawn where the quality level simplifies
  // distant models; none: the renderer simplifies plain meshes itself, draws skinned ones as
  // they are.
  MeshRef far_stand_in;
  // Filled by ComputeBounds (the shape functions call it).
  glm::vec3 bounds_min{0.0f};
  glm::vec3 bounds_max{0.0f};

  size_t triangle_count() const { return indices.size() / 3; }
  bool skinned() const { return !skin.empty(); }
  glm::vec3 bounds_centre() const { return (bounds_min + bounds_max) * 0.5f; }
  float bounding_radius() const { return glm::length(bounds_max - bounds_min) * 0.5f; }
  void ComputeBounds();
};

// A terrain's heights: world height at (x, z).
using HeightFunction = std::function<float(float x, float z)>;

namespace shapes {

// A box of `size` (full extents).
MeshRef Box(glm::vec3 size = glm::vec3(1.0f));
// A sphere (UV sphere). `segments` around, `rings` from pole to pole.
MeshRef Sphere(float radius = 0.5f, int segments = 24, int rings = 14);
// An upright capsule of total `height` (including both caps; at least 2 * radius).
MeshRef Capsule(float radius = 0.5f, float height = 2.0f, int segments = 18, int rings = 8);
// An upright cylinder with caps, from -height/2 to +height/2.
MeshRef Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 20);
// An upright cone: base (radius) at -height/2, tip at +height/2; `top_radius` > 0 gives a
// truncated cone (a tapering trunk or leg).
MeshRef Cone(float radius = 0.5f, float height = 1.0f, int segments = 20, float top_radius = 0.0f);
// A flat square facing up, `size` across (x) and deep (z), split into `cells` per side.
MeshRef Plane(glm::vec2 size = glm::vec2(10.0f), int cells = 1);
// A rough rock: a sphere whose vertices are pushed in and out by `roughness` (0..1),
// reproducibly by `seed`.
MeshRef Rock(float radius = 1.0f, float roughness = 0.3f, uint32_t seed = 1);

}  // namespace shapes

// Terrain from a height function: a grid of `cells` x `cells` quads covering `size` (x by z)
// centred on the origin; vertex heights are height(x, z) in the mesh's own space. Not cached:
// every call builds a new mesh.
MeshRef BuildTerrain(glm::vec2 size, int cells, const HeightFunction& height,
                     const std::string& name = "terrain");
// One square patch of a larger terrain: `cells` x `cells` quads from `corner` (x, z) across
// `size`, in world coordinates, with normals that take the land beyond the patch into account
// so that neighbouring patches meet smoothly. Each quad is split along its diagonal from
// (x + 1, z) to (x, z + 1), as a physics heightfield splits its cells. When `shore` is given,
// each vertex's uv.x is shore(x, z) clamped to 0..1 (the ground surface's beach weight).
MeshRef BuildTerrainPatch(glm::vec2 corner, glm::vec2 size, int cells, const HeightFunction& height,
                          const HeightFunction& shore, const std::string& name = "terrain");

// A mesh of your own: computes bounds, checks that indices are in range and that a skin has one
// entry per vertex (throws std::invalid_argument otherwise) and wraps it.
MeshRef MakeMesh(Mesh mesh);

}  // namespace engine
