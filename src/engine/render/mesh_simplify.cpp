/*
 * Merges the vertices that share a grid cube into one averaged vertex, then rebuilds the index
 * list over those clusters. The vertex pass records the cluster of each vertex, which the triangle
 * pass uses to translate corners. The grid is laid over the mesh's stored bounds, so ComputeBounds
 * must have run first.
 */
#include "engine/render/mesh_simplify.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

MeshRef SimplifyMesh(const Mesh& mesh, int cells) {
  const size_t triangles = mesh.triangle_count();
  if (triangles < 16 || mesh.vertices.empty() || cells < 1) return nullptr;
  const glm::vec3 extent = mesh.bounds_max - mesh.bounds_min;
  const float side = std::max({extent.x, extent.y, extent.z});
  // Written as a negation so that a NaN side is refused along with zero; the division below needs
  // a positive one.
  if (!(side > 0.0f)) return nullptr;
  const float cell = side / static_cast<float>(cells);
  auto cell_of = [&](const glm::vec3& p) {
    // A vertex on the maximum face gets index `cells`, so each axis has cells + 1 slots. With 8
    // cells the key is (x * 9 + y) * 9 + z, at most 728.
    const glm::ivec3 c = glm::clamp(glm::ivec3(glm::floor((p - mesh.bounds_min) / cell)),
                                    glm::ivec3(0), glm::ivec3(cells));
    return static_cast<uint32_t>((c.x * (cells + 1) + c.y) * (cells + 1) + c.z);
  };

  struct Cluster {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};
    int count = 0;
  };
  std::unordered_map<uint32_t, uint32_t> cluster_of_cell;
  std::vector<Cluster> clusters;
  std::vector<uint32_t> cluster_of_vertex(mesh.vertices.size());
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    const Vertex& vertex = mesh.vertices[v];
    auto [it, added] =
        cluster_of_cell.emplace(cell_of(vertex.position), static_cast<uint32_t>(clusters.size()));
    if (added) clusters.emplace_back();
    Cluster& c = clusters[it->second];
    c.position += vertex.position;
    c.normal += vertex.normal;
    c.uv += vertex.uv;
    ++c.count;
    cluster_of_vertex[v] = it->second;
  }

  Mesh out;
  out.name = mesh.name + " (far)";
  out.vertices.reserve(clusters.size());
  for (const Cluster& c : clusters) {
    Vertex v;
    v.position = c.position / static_cast<float>(c.count);
    const float length = glm::length(c.normal);
    // Opposed normals, as on two sides of a thin sheet, can cancel out.
    v.normal = length > 1e-6f ? c.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    v.uv = c.uv / static_cast<float>(c.count);
    out.vertices.push_back(v);
  }
  for (size_t t = 0; t < triangles; ++t) {
    const uint32_t a = cluster_of_vertex[mesh.indices[3 * t]];
    const uint32_t b = cluster_of_vertex[mesh.indices[3 * t + 1]];
    const uint32_t c = cluster_of_vertex[mesh.indices[3 * t + 2]];
    if (a == b || b == c || a == c) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  // From 100 triangles, 75 left is accepted and 76 gives nullptr.
  if (out.indices.empty() || out.triangle_count() * 4 > triangles * 3) return nullptr;
  return MakeMesh(std::move(out));
}

}  // namespace engine
