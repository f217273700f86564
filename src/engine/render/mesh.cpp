#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

#include <glm/gtc/constants.hpp>

namespace engine {

void Mesh::ComputeBounds() {
  if (vertices.empty()) {
    // A mesh without vertices gets a box of no size at the origin.
    bounds_min = bounds_max = glm::vec3(0.0f);
    return;
  }
  bounds_min = bounds_max = vertices.front().position;
  for (const Vertex& v : vertices) {
    bounds_min = glm::min(bounds_min, v.position);
    bounds_max = glm::max(bounds_max, v.position);
  }
}

MeshRef MakeMesh(Mesh mesh) {
  for (uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) throw std::invalid_argument("mesh index out of range");
  }
  if (mesh.indices.size() % 3 != 0) throw std::invalid_argument("mesh indices not in threes");
  if (!mesh.skin.empty() && mesh.skin.size() != mesh.vertices.size()) {
    throw std::invalid_argument("mesh skin not one per vertex");
  }
  mesh.ComputeBounds();
  return std::make_shared<const Mesh>(std::move(mesh));
}

namespace {

constexpr float kPi = glm::pi<float>();

// Shapes by their arguments, kept while someone holds them, so equal shapes batch together.
// Entries of shapes nobody holds any more are swept out whenever the table has doubled since
// the last sweep: every load makes shapes of sizes of its own (rocks, trees), and their dead
// entries (the key and, with it, the block make_shared gave the mesh) kept the memory of a long
// run creeping up play after play.
MeshRef Cached(const std::string& key, const std::function<Mesh()>& build) {
  static std::map<std::string, std::weak_ptr<const Mesh>> cache;
  static size_t swept_size = 0;
  auto it = cache.find(key);
  if (it != cache.end()) {
    if (MeshRef alive = it->second.lock()) return alive;
  }
  Mesh mesh = build();
  mesh.name = key;
  MeshRef made = MakeMesh(std::move(mesh));
  cache[key] = made;
  if (cache.size() > 2 * swept_size + 64) {
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    swept_size = cache.size();
  }
  return made;
}

std::string Key(const char* shape, std::initializer_list<double> args) {
  std::string key = shape;
  char buffer[32];
  for (double a : args) {
    // Five significant digits: sizes of 1 and 1.000001 give the same key and share whichever mesh
    // was made first.
    std::snprintf(buffer, sizeof buffer, ":%.5g", a);
    key += buffer;
  }
  return key;
}

void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // a b c d counter-clockwise around the outward normal.
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution around Y: `profile` gives (radius, y) pairs from bottom to top,
// with the normal of each profile point as (radial, y) components.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (radial, vertical), unit length
  float v;
};

void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // The first and last columns share their positions but have u = 0 and u = 1, so the texture does
  // not run backwards across the seam. Eight profile points and 10 segments make 8 x 11 = 88
  // vertices.
  const int columns = segments + 1;
  for (ProfilePoint p : profile) {
    // The cosine at a pole comes out as a tiny value, possibly negative, and not as zero; without
    // this the pole's vertices would not coincide and its thin triangles might escape the filter
    // below.
    if (p.radius < 1e-6f) p.radius = 0.0f;  // a pole: exactly on the axis
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float angle = u * 2.0f * kPi;
      const glm::vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
      Vertex v;
      v.position = dir * p.radius + glm::vec3(0.0f, p.y, 0.0f);
      v.normal = glm::normalize(dir * p.normal.x + glm::vec3(0.0f, p.normal.y, 0.0f));
      v.uv = {u, p.v};
      m.vertices.push_back(v);
    }
  }
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(r * columns + s);
      const uint32_t b = a + 1;
      const uint32_t c = a + 1 + columns;
      const uint32_t d = a + columns;
      // The angle grows from +Z towards +X; with the profile going up, (a, b, c, d) winds
      // counter-clockwise around the outward normal.
      AddQuad(m, a, b, c, d);
    }
  }
  // Drop triangles that collapsed at a pole (zero radius rows).
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 pa = m.vertices[m.indices[i]].position;
    const glm::vec3 pb = m.vertices[m.indices[i + 1]].position;
    const glm::vec3 pc = m.vertices[m.indices[i + 2]].position;
    // The cross product's length is twice the triangle's area. At a pole one triangle of each quad
    // has two corners in one place and is dropped, while the other stays and closes the cap.
    if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-9f) continue;
    kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  }
  m.indices.swap(kept);
}

void AddDisc(Mesh& m, float radius, float y, bool up, int segments) {
  const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
  // A disc has vertices of its own even where it meets a side, because its normal points straight
  // up or down; shared ones would blur the edge.
  m.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    // The same angle steps as in AddRevolution, so the rim meets the side's vertices when the
    // segment counts match.
    const float angle = static_cast<float>(s) / segments * 2.0f * kPi;
    const glm::vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
    m.vertices.push_back({dir * radius + glm::vec3(0.0f, y, 0.0f),
                          normal,
                          {0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.z}});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
    // The angle runs from +Z towards +X, which winds counter-clockwise around +Y.
    if (up) {
      m.indices.insert(m.indices.end(), {centre, a, a + 1});
    } else {
      // The reversed order makes the triangle face down.
      m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
  }
}

Mesh SphereMesh(float radius, int segments, int rings) {
  Mesh m;
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // With 2 rings the rows lie at -90, 0 and 90 degrees. On a sphere the normal is the direction
    // from the centre, so the same cosine and sine serve for both.
    const float phi = -0.5f * kPi + kPi * static_cast<float>(r) / rings;  // bottom to top
    profile.push_back({radius * std::cos(phi),
                       radius * std::sin(phi),
                       {std::cos(phi), std::sin(phi)},
                       static_cast<float>(r) / rings});
  }
  AddRevolution(m, profile, segments);
  return m;
}

}  // namespace

namespace shapes {

MeshRef Box(glm::vec3 size) {
  return Cached(Key("box", {size.x, size.y, size.z}), [size] {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    struct Face {
      glm::vec3 normal, u, v;
    };
    // u x v = normal, so corners (-u-v, +u-v, +u+v, -u+v) wind counter-clockwise.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Each face has four vertices of its own, 24 in all, so that its normal stays flat up to the
    // edges.
    for (const Face& f : faces) {
      const uint32_t base = static_cast<uint32_t>(m.vertices.size());
      const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const glm::vec2& c : corners) {
        // The bracket has 1 or -1 in each component, which the half size scales. For size (2, 4,
        // 6), the first corner of the +X face is (1, -1, -1) times (1, 2, 3), or (1, -2, -3).
        const glm::vec3 p = (f.normal + f.u * c.x + f.v * c.y) * h;
        m.vertices.push_back({p, f.normal, {0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y}});
      }
      AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
  });
}

MeshRef Sphere(float radius, int segments, int rings) {
  // Clamped before the key is made, so requests below the minimum share the mesh of the smallest
  // valid counts.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  return Cached(Key("sphere", {radius, static_cast<double>(segments), static_cast<double>(rings)}),
                [=] { return SphereMesh(radius, segments, rings); });
}

MeshRef Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  // Keeps the straight part from becoming negative; at the minimum the two caps meet and form a
  // sphere.
  height = std::max(height, 2.0f * radius);
  return Cached(
      Key("capsule", {radius, height, static_cast<double>(segments), static_cast<double>(rings)}),
      [=] {
        Mesh m;
        // Radius 0.5 and height 2 give 0.5: the caps are centred at y = -0.5 and 0.5, and the ends
        // lie at -1 and 1.
        const float half_body = height * 0.5f - radius;
        std::vector<ProfilePoint> profile;
        for (int r = 0; r <= rings; ++r) {  // bottom cap
          const float phi = -0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / rings;
          profile.push_back({radius * std::cos(phi),
                             radius * std::sin(phi) - half_body,
                             {std::cos(phi), std::sin(phi)},
                             0.0f});
        }
        // Both caps include their widest row, and the quads between those two rows are the
        // straight side.
        for (int r = 0; r <= rings; ++r) {  // top cap
          const float phi = 0.5f * kPi * static_cast<float>(r) / rings;
          profile.push_back({radius * std::cos(phi),
                             radius * std::sin(phi) + half_body,
                             {std::cos(phi), std::sin(phi)},
                             0.0f});
        }
        // Set from the height once all rows are known, so the texture runs evenly from 0 at the
        // bottom to 1 at the top over caps and side.
        for (ProfilePoint& p : profile) p.v = (p.y + height * 0.5f) / height;
        AddRevolution(m, profile, segments);
        return m;
      });
}

MeshRef Cylinder(float radius, float height, int segments) {
  // Uses the cone's cache key as well, so a cylinder and a cone with equal radii are the same
  // mesh.
  return Cone(radius, height, segments, radius);
}

MeshRef Cone(float radius, float height, int segments, float top_radius) {
  segments = std::max(segments, 3);
  return Cached(Key("cone", {radius, height, static_cast<double>(segments), top_radius}), [=] {
    Mesh m;
    const float h = height * 0.5f;
    // The side's normal leans up by the slope.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius - top_radius));
    AddRevolution(m, {{radius, -h, n, 0.0f}, {top_radius, h, n, 1.0f}}, segments);
    AddDisc(m, radius, -h, false, segments);
    // A pointed cone has no top to close.
    if (top_radius > 0.0f) AddDisc(m, top_radius, h, true, segments);
    return m;
  });
}

MeshRef Plane(glm::vec2 size, int cells) {
  cells = std::max(cells, 1);
  // Lies flat in XZ around the origin, facing +Y. Two cells a side give 9 vertices and 8
  // triangles.
  return Cached(Key("plane", {size.x, size.y, static_cast<double>(cells)}), [=] {
    Mesh m;
    for (int z = 0; z <= cells; ++z) {
      for (int x = 0; x <= cells; ++x) {
        const glm::vec2 t(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
        m.vertices.push_back({{(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, {0, 1, 0}, t});
      }
    }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
        const uint32_t a = z * row + x;
        // +Z then +X winds counter-clockwise around +Y.
        AddQuad(m, a, a + row, a + row + 1, a + 1);
      }
    }
    return m;
  });
}

MeshRef Rock(float radius, float roughness, uint32_t seed) {
  return Cached(Key("rock", {radius, roughness, static_cast<double>(seed)}), [=] {
    Mesh m = SphereMesh(radius, 10, 7);
    // A smooth random field over the direction, the same for vertices that share a position
    // (the seam), so the surface stays closed.
    auto hash = [seed](int i) {
      // Unsigned arithmetic wraps in a defined way, so a seed gives the same rock each time;
      // changing a constant here changes the shape of every rock. The result lies between 0 and 1.
      uint32_t x = static_cast<uint32_t>(i) * 2654435761u ^ (seed * 2246822519u + 374761393u);
      x ^= x >> 15;
      x *= 2246822519u;
      x ^= x >> 13;
      return static_cast<float>(x & 0xffff) / 65535.0f;
    };
    glm::vec3 bumps[6];
    for (int i = 0; i < 6; ++i) {
      bumps[i] = glm::normalize(
          glm::vec3(hash(i * 3) - 0.5f, hash(i * 3 + 1) - 0.5f, hash(i * 3 + 2) - 0.5f) +
          glm::vec3(1e-4f));
    }
    for (Vertex& v : m.vertices) {
      const glm::vec3 dir =
          glm::length(v.position) > 0 ? glm::normalize(v.position) : glm::vec3(0, 1, 0);
      float k = 1.0f;
      for (int i = 0; i < 6; ++i) {
        const float w = glm::dot(dir, bumps[i]);
        // A bump acts only on the half facing it and fades with the square of the cosine, so its
        // border shows no crease. Even bumps raise and odd ones dent: with roughness 0.4, a vertex
        // squarely facing one gets 0.2 added or 0.16 taken away.
        k += roughness * (i % 2 == 0 ? 0.5f : -0.4f) * w * w * (w > 0 ? 1.0f : 0.0f);
      }
      k *= dir.y < -0.3f ? 0.8f : 1.0f;  // flatter underneath, so it sits on the ground
      v.position = dir * radius * k;
    }
    // Normals from the faces, shared by every vertex at one place (the seam, the poles).
    std::map<std::tuple<int, int, int>, glm::vec3> by_place;
    auto place = [](const glm::vec3& p) {
      // Rounding to a ten-thousandth of a unit gives vertices at the seam one key although their
      // sines differ by a rounding error.
      const glm::ivec3 q(glm::round(p * 1e4f));
      return std::make_tuple(q.x, q.y, q.z);
    };
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]].position;
      const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
      const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
      // Left at its full length, which grows with the triangle's area, so larger faces weigh more
      // in the shared normal.
      const glm::vec3 n = glm::cross(b - a, c - a);
      for (const glm::vec3& p : {a, b, c}) by_place[place(p)] += n;
    }
    for (Vertex& v : m.vertices) {
      // Looked up by the moved position, as it was stored, so positions must not change between
      // the two loops. Vertices of one place get one normal, and no seam shows in the light.
      const glm::vec3 n = by_place[place(v.position)];
      v.normal = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    return m;
  });
}

}  // namespace shapes

MeshRef BuildTerrain(glm::vec2 size, int cells, const HeightFunction& height,
                     const std::string& name) {
  return BuildTerrainPatch(-0.5f * size, size, cells, height, nullptr, name);
}

MeshRef BuildTerrainPatch(glm::vec2 corner, glm::vec2 size, int cells, const HeightFunction& height,
                          const HeightFunction& shore, const std::string& name) {
  cells = std::clamp(cells, 1, 2048);
  Mesh m;
  m.name = name;
  const int row = cells + 1;
  const glm::vec2 step = size / static_cast<float>(cells);
  // One ring of samples past the patch, so that the normals along its edge are those of the
  // land on either side (patches meet without a seam in the light).
  const int wide = row + 2;
  std::vector<float> heights(static_cast<size_t>(wide) * wide);
  auto at = [&](int x, int z) -> glm::vec2 { return corner + step * glm::vec2(x, z); };
  for (int z = -1; z <= row; ++z) {
    for (int x = -1; x <= row; ++x) {
      const glm::vec2 p = at(x, z);
      heights[static_cast<size_t>(z + 1) * wide + (x + 1)] = height(p.x, p.y);
    }
  }
  auto h = [&](int x, int z) { return heights[static_cast<size_t>(z + 1) * wide + (x + 1)]; };
  m.vertices.reserve(static_cast<size_t>(row) * row);
  for (int z = 0; z < row; ++z) {
    for (int x = 0; x < row; ++x) {
      const glm::vec2 p = at(x, z);
      // Central differences: the slope along x and along z.
      const float dx = (h(x + 1, z) - h(x - 1, z)) / (2.0f * step.x);
      const float dz = (h(x, z + 1) - h(x, z - 1)) / (2.0f * step.y);
      Vertex v;
      v.position = {p.x, h(x, z), p.y};
      v.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
      v.uv = {shore ? std::clamp(shore(p.x, p.y), 0.0f, 1.0f) : 0.0f, 0.0f};
      m.vertices.push_back(v);
    }
  }
  m.indices.reserve(static_cast<size_t>(cells) * cells * 6);
  const uint32_t r = static_cast<uint32_t>(row);
  for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
      const uint32_t a = z * r + x;
      // Split along the diagonal from (x + 1, z) to (x, z + 1), as a physics heightfield
      // splits its cells: with the same spacing, what is seen is exactly what is stood on.
      m.indices.insert(m.indices.end(), {a, a + r, a + 1, a + 1, a + r, a + r + 1});
    }
  }
  return MakeMesh(std::move(m));
}

}  // namespace engine
