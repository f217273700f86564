#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/render/patterns.h"
#include "engine/render/shaders.h"
#include "engine/render/ui_atlas.h"
#include "engine/render/ui_painter.h"
#include "engine/render/view.h"

namespace engine {

namespace {

constexpr int kPatternSize = 256;
constexpr int kMinimapMaxSize = 1024;

struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 params;  // pattern layer (-1 none), scale, strength, specular
  glm::vec4 extra;   // emission, receives shadows
};
static_assert(sizeof(InstanceData) == 112, "instance layout is fixed by the shaders");

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei index_count = 0;
  uint64_t last_used = 0;
};

// One thing to draw this frame.
struct Item {
  int slot = 0;  // which mesh (index into the frame's mesh list)
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
  bool drawn = false;
  bool casts = false;
  bool on_minimap = false;
  bool translucent = false;
  InstanceData data;
};

struct Batch {
  int slot = 0;
  size_t first = 0;  // first instance in the frame's instance buffer
  int count = 0;
};

struct Pass {
  std::vector<Batch> opaque;
  std::vector<Batch> translucent;
};

struct Sun {
  glm::vec3 towards{0.0f, 1.0f, 0.0f};  // unit vector towards the sun
  glm::vec3 color{1.0f};
  glm::vec3 ambient_sky{0.4f};
  glm::vec3 ambient_ground{0.3f};
  bool shadows = true;
  float shadow_distance = 70.0f;
  float shadow_strength = 0.7f;
  glm::vec3 zenith{0.2f, 0.4f, 0.8f};
  glm::vec3 horizon{0.7f, 0.8f, 0.9f};
  glm::vec3 ground{0.4f};
  float sun_size = 1.0f;
  float fog_density = 0.0f;
};

Sun SunOf(const Light* light) {
  static const Light defaults;
  const Light& l = light ? *light : defaults;
  Sun s;
  const glm::vec3 travel =
      light ? light->object().forward() : glm::normalize(glm::vec3(0.5f, -0.8f, 0.45f));
  s.towards = glm::length(travel) > 1e-6f ? -glm::normalize(travel) : glm::vec3(0, 1, 0);
  s.color = l.color * l.intensity;
  s.ambient_sky = l.ambient_sky;
  s.ambient_ground = l.ambient_ground;
  s.shadows = l.shadows;
  s.shadow_distance = std::max(l.shadow_distance, 1.0f);
  s.shadow_strength = std::clamp(l.shadow_strength, 0.0f, 1.0f);
  s.zenith = l.sky_zenith;
  s.horizon = l.sky_horizon;
  s.ground = l.sky_ground;
  s.sun_size = l.sun_size;
  s.fog_density = std::max(l.fog_density, 0.0f);
  return s;
}

// Linear filtering, edges clamped: for the bound 2D texture that a pass draws into.
void SetLinearClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct ViewSetup {
  Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 view_projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::ivec4 viewport{0};
};

}  // namespace

struct Renderer::Impl {
  bool gles = false;
  std::unique_ptr<GlProgram> scene_program;
  std::unique_ptr<GlProgram> shadow_program;
  std::unique_ptr<GlProgram> sky_program;
  std::unique_ptr<GlProgram> ui_program;
  GLuint empty_vao = 0;
  GLuint instance_vbo = 0;
  size_t instance_capacity = 0;
  GLuint ui_vao = 0;
  GLuint ui_vbo = 0;
  size_t ui_capacity = 0;
  GLuint atlas_texture = 0;
  GLuint pattern_texture = 0;
  GLuint white_texture = 0;
  GLuint shadow_texture = 0;
  GLuint shadow_fbo = 0;
  int shadow_size = 0;  // texels along a side of the shadow map, 0 before the first
  QualitySettings quality = SettingsOf(kDefaultQuality);
  GLuint minimap_texture = 0;
  GLuint minimap_depth = 0;
  GLuint minimap_fbo = 0;
  glm::ivec2 minimap_size{0};
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  uint64_t frame = 0;
  UiPainter painter;

  // Per-frame scratch.
  std::vector<Item> items;
  std::vector<MeshRef> slot_meshes;
  std::vector<GpuMesh*> slot_gpu;
  std::vector<InstanceData> instances;
  std::vector<std::vector<uint32_t>> groups;

  ~Impl() {
    for (auto& [mesh, gpu] : meshes) Release(gpu);
    GLuint textures[] = {atlas_texture, pattern_texture, white_texture, shadow_texture,
                         minimap_texture};
    glDeleteTextures(5, textures);
    GLuint buffers[] = {instance_vbo, ui_vbo};
    glDeleteBuffers(2, buffers);
    GLuint arrays[] = {empty_vao, ui_vao};
    glDeleteVertexArrays(2, arrays);
    GLuint fbos[] = {shadow_fbo, minimap_fbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(1, &minimap_depth);
  }

  static void Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }

  GpuMesh* Upload(const MeshRef& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) {
      if (!it->second.owner.expired() && it->second.owner.lock() == mesh) {
        it->second.last_used = frame;
        return &it->second;
      }
      Release(it->second);
      meshes.erase(it);
    }
    GpuMesh gpu;
    gpu.owner = mesh;
    gpu.last_used = frame;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (GLuint loc = 3; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glGenBuffers(1, &gpu.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    gpu.index_count = static_cast<GLsizei>(mesh->indices.size());
    glBindVertexArray(0);
    return &(meshes[mesh.get()] = gpu);
  }

  void ForgetUnusedMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired() || frame - it->second.last_used > 600) {
        Release(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The sun's shadow map, `size` texels square (made again when the size changes).
  void EnsureShadowMap(int size) {
    if (size == shadow_size && shadow_fbo != 0) return;
    shadow_size = size;
    if (shadow_texture == 0) glGenTextures(1, &shadow_texture);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    SetLinearClamped();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (shadow_fbo == 0) glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) throw std::runtime_error("the shadow map framebuffer is incomplete");
  }

  void EnsureMinimapTarget(glm::ivec2 size) {
    size = glm::clamp(size, glm::ivec2(16), glm::ivec2(kMinimapMaxSize));
    if (size == minimap_size && minimap_fbo != 0) return;
    minimap_size = size;
    if (minimap_texture == 0) glGenTextures(1, &minimap_texture);
    glBindTexture(GL_TEXTURE_2D, minimap_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetLinearClamped();
    if (minimap_depth == 0) glGenRenderbuffers(1, &minimap_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, minimap_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    if (minimap_fbo == 0) glGenFramebuffers(1, &minimap_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, minimap_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, minimap_texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, minimap_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

namespace {

GLuint MakeTexture2D(GLenum internal, GLenum format, int w, int h, const void* data, bool mipmaps,
                     GLenum wrap) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE,
               data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return tex;
}

void SetInstancePointers(size_t first) {
  const size_t base = first * sizeof(InstanceData);
  for (GLuint k = 0; k < 4; ++k) {
    glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) + k * 16));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, params)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, extra)));
}

ViewSetup MakeView(Camera& camera, glm::ivec2 target, float draw_distance) {
  ViewSetup v;
  v.camera = &camera;
  v.viewport = ViewportPixels(camera, target);
  v.view = engine::CameraView(camera.object());
  v.projection =
      CameraProjection(camera, static_cast<float>(v.viewport.z) / v.viewport.w, draw_distance);
  v.view_projection = v.projection * v.view;
  v.position = camera.object().position();
  v.forward = camera.object().forward();
  return v;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) throw std::runtime_error("no current OpenGL context");
  d.gles = std::strstr(version, "OpenGL ES") != nullptr;
  d.scene_program =
      std::make_unique<GlProgram>("scene", shaders::kSceneVertex, shaders::kSceneFragment, d.gles);
  d.shadow_program = std::make_unique<GlProgram>("shadow", shaders::kShadowVertex,
                                                 shaders::kShadowFragment, d.gles);
  d.sky_program =
      std::make_unique<GlProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment, d.gles);
  d.ui_program =
      std::make_unique<GlProgram>("interface", shaders::kUiVertex, shaders::kUiFragment, d.gles);

  glGenVertexArrays(1, &d.empty_vao);
  glGenBuffers(1, &d.instance_vbo);

  // The interface's vertex layout.
  glGenVertexArrays(1, &d.ui_vao);
  glBindVertexArray(d.ui_vao);
  glGenBuffers(1, &d.ui_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.ui_vbo);
  struct Attr {
    GLuint loc;
    GLint size;
    size_t offset;
  };
  const Attr attrs[] = {{0, 2, offsetof(UiVertex, position)}, {1, 2, offsetof(UiVertex, local)},
                        {2, 2, offsetof(UiVertex, uv)},       {3, 4, offsetof(UiVertex, color)},
                        {4, 4, offsetof(UiVertex, shape)},    {5, 4, offsetof(UiVertex, extra)}};
  for (const Attr& a : attrs) {
    glEnableVertexAttribArray(a.loc);
    glVertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(a.offset));
  }
  glBindVertexArray(0);

  const UiAtlas& atlas = UiAtlas::Get();
  d.atlas_texture = MakeTexture2D(GL_R8, GL_RED, UiAtlas::kWidth, UiAtlas::kHeight,
                                  atlas.pixels().data(), false, GL_CLAMP_TO_EDGE);
  const uint8_t white[4] = {255, 255, 255, 255};
  d.white_texture = MakeTexture2D(GL_RGBA8, GL_RGBA, 1, 1, white, false, GL_CLAMP_TO_EDGE);

  // The patterns, one layer each (Pattern::kNoise is layer 0).
  const int layers = static_cast<int>(Pattern::kCount) - 1;
  glGenTextures(1, &d.pattern_texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, d.pattern_texture);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, kPatternSize, kPatternSize, layers, 0, GL_RED,
               GL_UNSIGNED_BYTE, nullptr);
  for (int layer = 0; layer < layers; ++layer) {
    const std::vector<uint8_t> pixels =
        PatternPixels(static_cast<Pattern>(layer + 1), kPatternSize);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kPatternSize, kPatternSize, 1, GL_RED,
                    GL_UNSIGNED_BYTE, pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);

  d.EnsureShadowMap(d.quality.shadow_map_size);

  d.scene_program->Use();
  d.scene_program->Set("u_patterns", 0);
  d.scene_program->Set("u_shadow_map", 1);
  d.ui_program->Use();
  d.ui_program->Set("u_atlas", 0);
  d.ui_program->Set("u_texture", 1);
  glUseProgram(0);
}

Renderer::~Renderer() = default;

void Renderer::set_quality(RenderQuality quality) {
  quality_ = quality;
  impl_->quality = SettingsOf(quality);
}

void Renderer::Clear(glm::ivec2 screen, glm::vec4 color) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.x, color.y, color.z, color.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Renderer::ReadScreen(CapturedImage* image) const {
  if (screen_.x <= 0 || screen_.y <= 0) return false;
  image->width = screen_.x;
  image->height = screen_.y;
  const size_t row = static_cast<size_t>(screen_.x) * 4;
  std::vector<uint8_t> bottom_up(row * screen_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screen_.x, screen_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  if (glGetError() != GL_NO_ERROR) return false;
  image->rgba.resize(bottom_up.size());
  for (int y = 0; y < screen_.y; ++y) {
    std::memcpy(image->rgba.data() + row * y, bottom_up.data() + row * (screen_.y - 1 - y), row);
  }
  for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
  return true;
}

void Renderer::Render(const RenderFrame& frame) {
  const auto started = std::chrono::steady_clock::now();
  Impl& d = *impl_;
  ++d.frame;
  stats_ = {};
  screen_ = glm::max(frame.screen, glm::ivec2(1));
  Scene* scene = frame.scene;

  // --- What is there ---------------------------------------------------------------------
  std::vector<Camera*> cameras;
  const Light* light = nullptr;
  if (scene != nullptr) {
    scene->VisitActive([&](SceneObject& o) {
      for (const auto& b : o.behaviours()) {
        if (!b->enabled()) continue;
        if (auto* c = dynamic_cast<Camera*>(b.get())) cameras.push_back(c);
        if (light == nullptr) {
          if (auto* l = dynamic_cast<const Light*>(b.get())) light = l;
        }
      }
    });
  }
  const Sun sun = SunOf(light);
  layout_ = scene ? LayOutInterface(*scene, screen_) : InterfaceLayout{screen_, {}};

  // The minimap overlay and its camera.
  const MinimapOverlay* overlay = nullptr;
  const LaidOutElement* overlay_layout = nullptr;
  for (const LaidOutElement& e : layout_.elements) {
    if (auto* m = dynamic_cast<const MinimapOverlay*>(e.element)) {
      overlay = m;
      overlay_layout = &e;
      break;
    }
  }
  Camera* minimap_camera = overlay ? overlay->map_camera() : nullptr;

  // --- The frame's instances ------------------------------------------------------------------
  d.items.clear();
  d.slot_meshes.clear();
  d.slot_gpu.clear();
  std::unordered_map<const Mesh*, int> slots;
  if (scene != nullptr) {
    if (RenderSet* set = scene->FindSystem<RenderSet>()) {
      set->ForEach([&](MeshRenderer& r) {
        if (!r.mesh || !r.visible || !r.is_active_and_enabled() || r.mesh->indices.empty()) return;
        auto [it, added] = slots.emplace(r.mesh.get(), static_cast<int>(d.slot_meshes.size()));
        if (added) d.slot_meshes.push_back(r.mesh);
        Item item;
        item.slot = it->second;
        const glm::mat4 model = r.object().WorldMatrix();
        const float max_scale =
            std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                      glm::length(glm::vec3(model[2]))});
        item.centre = glm::vec3(model * glm::vec4(r.mesh->bounds_centre(), 1.0f));
        item.radius = r.mesh->bounding_radius() * max_scale;
        item.drawn = r.shadows != MeshRenderer::Shadows::kShadowsOnly;
        item.casts = r.shadows != MeshRenderer::Shadows::kOff;
        item.on_minimap = r.on_minimap && item.drawn;
        const Material& m = r.material;
        item.translucent = m.color.w < 0.999f;
        const bool patterned = m.pattern != Pattern::kNone && m.pattern != Pattern::kCount &&
                               m.pattern_strength > 0.0f;
        item.data.model = model;
        item.data.color = glm::clamp(m.color, glm::vec4(0.0f), glm::vec4(1.0f));
        item.data.params = {patterned ? static_cast<float>(static_cast<int>(m.pattern) - 1) : -1.0f,
                            m.pattern_scale, std::clamp(m.pattern_strength, 0.0f, 1.0f),
                            std::max(m.specular, 0.0f)};
        item.data.extra = {std::clamp(m.emission, 0.0f, 1.0f), r.receive_shadows ? 1.0f : 0.0f,
                           0.0f, 0.0f};
        d.items.push_back(item);
      });
    }
  }
  for (const MeshRef& mesh : d.slot_meshes) d.slot_gpu.push_back(d.Upload(mesh));
  d.instances.clear();
  d.groups.assign(d.slot_meshes.size(), {});

  // Groups the items a pass sees by mesh, into contiguous runs of the instance buffer.
  enum class PassKind { kShadow, kMain, kMinimap };
  // `pixels`: how many pixels one world unit covers (orthographic), or covers at a distance of
  // one (perspective). Things smaller than a pixel are left out of the pass.
  struct Detail {
    bool orthographic = false;
    float pixels = 1e9f;
  };
  auto detail_of = [](const Camera& c, int viewport_height) {
    Detail det;
    det.orthographic = c.orthographic;
    det.pixels = c.orthographic
                     ? viewport_height * 0.5f / std::max(c.orthographic_half_height, 1e-3f)
                     : viewport_height * 0.5f /
                           std::tan(glm::radians(std::clamp(c.field_of_view, 1.0f, 179.0f)) * 0.5f);
    return det;
  };
  constexpr float kSmallestPixels = 0.6f;
  auto build = [&](const Frustum& frustum, PassKind kind, glm::vec3 eye, Detail detail) {
    Pass pass;
    for (int translucent = 0; translucent < 2; ++translucent) {
      for (auto& g : d.groups) g.clear();
      for (uint32_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        const bool wanted = kind == PassKind::kShadow ? it.casts
                            : kind == PassKind::kMain ? it.drawn
                                                      : it.on_minimap;
        if (!wanted) continue;
        // The shadow pass draws translucent casters with the opaque ones.
        if (kind != PassKind::kShadow && it.translucent != (translucent == 1)) continue;
        if (kind == PassKind::kShadow && translucent == 1) continue;
        if (!frustum.SphereVisible(it.centre, it.radius)) continue;
        const float distance =
            detail.orthographic ? 1.0f : std::max(glm::length(it.centre - eye) - it.radius, 0.1f);
        if (it.radius * detail.pixels / distance < kSmallestPixels) continue;
        d.groups[static_cast<size_t>(it.slot)].push_back(i);
      }
      for (size_t slot = 0; slot < d.groups.size(); ++slot) {
        auto& g = d.groups[slot];
        if (g.empty()) continue;
        if (translucent == 1) {
          std::sort(g.begin(), g.end(), [&](uint32_t a, uint32_t b) {
            return glm::length(d.items[a].centre - eye) > glm::length(d.items[b].centre - eye);
          });
        }
        Batch b{static_cast<int>(slot), d.instances.size(), static_cast<int>(g.size())};
        for (uint32_t i : g) d.instances.push_back(d.items[i].data);
        (translucent == 1 ? pass.translucent : pass.opaque).push_back(b);
      }
    }
    if (kind == PassKind::kShadow) stats_.shadow_casters += static_cast<int>(d.instances.size());
    return pass;
  };

  // Views: the minimap's, then the others in order of depth.
  std::vector<Camera*> screen_cameras;
  for (Camera* c : cameras) {
    if (!c->minimap_output) screen_cameras.push_back(c);
  }
  std::stable_sort(screen_cameras.begin(), screen_cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  std::vector<ViewSetup> views;
  std::vector<Pass> passes;
  for (Camera* c : screen_cameras) {
    views.push_back(MakeView(*c, screen_, d.quality.draw_distance));
    passes.push_back(build(Frustum::FromMatrix(views.back().view_projection), PassKind::kMain,
                           views.back().position, detail_of(*c, views.back().viewport.w)));
  }
  ViewSetup minimap_view;
  Pass minimap_pass;
  glm::ivec2 minimap_pixels(0);
  if (minimap_camera != nullptr && overlay_layout != nullptr) {
    minimap_pixels = glm::ivec2(glm::round(overlay_layout->rect.size()));
    minimap_pixels = glm::clamp(minimap_pixels, glm::ivec2(16), glm::ivec2(kMinimapMaxSize));
    minimap_view = MakeView(*minimap_camera, minimap_pixels, 0.0f);
    minimap_view.viewport = {0, 0, minimap_pixels.x, minimap_pixels.y};
    minimap_view.projection =
        CameraProjection(*minimap_camera, static_cast<float>(minimap_pixels.x) / minimap_pixels.y);
    minimap_view.view_projection = minimap_view.projection * minimap_view.view;
    minimap_pass = build(Frustum::FromMatrix(minimap_view.view_projection), PassKind::kMinimap,
                         minimap_view.position, detail_of(*minimap_camera, minimap_pixels.y));
  }

  // The shadow map follows the camera with the biggest viewport.
  const ViewSetup* main_view = nullptr;
  for (const ViewSetup& v : views) {
    if (main_view == nullptr ||
        v.viewport.z * v.viewport.w > main_view->viewport.z * main_view->viewport.w) {
      main_view = &v;
    }
  }
  glm::mat4 light_matrix(1.0f);
  Pass shadow_pass;
  const bool shadows = sun.shadows && d.quality.shadows && main_view != nullptr && !d.items.empty();
  if (shadows) {
    d.EnsureShadowMap(d.quality.shadow_map_size);
    const float radius = sun.shadow_distance * 0.6f;
    const glm::vec3 centre =
        main_view->position + main_view->forward * (sun.shadow_distance * 0.4f);
    const glm::vec3 travel = -sun.towards;
    const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 light_view = glm::lookAtLH(glm::vec3(0.0f), travel, up);
    glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
    // Whole texels only, so the shadows do not shimmer as the camera moves.
    const float texel = 2.0f * radius / d.shadow_size;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 light_projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - 4.0f * radius,
                        c.z + 2.0f * radius);
    light_matrix = light_projection * light_view;
    shadow_pass = build(Frustum::FromMatrix(light_matrix), PassKind::kShadow, main_view->position,
                        {true, d.shadow_size * 0.5f / radius});
  }

  // --- Upload the instances ---------------------------------------------------------------
  glBindBuffer(GL_ARRAY_BUFFER, d.instance_vbo);
  const size_t bytes = std::max<size_t>(d.instances.size(), 1) * sizeof(InstanceData);
  if (bytes > d.instance_capacity) {
    d.instance_capacity = bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instance_capacity), nullptr,
                 GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instance_capacity), nullptr,
                 GL_STREAM_DRAW);  // a fresh buffer: no waiting for the last frame's draws
  }
  if (!d.instances.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(d.instances.size() * sizeof(InstanceData)),
                    d.instances.data());
  }

  auto draw_batches = [&](const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
      GpuMesh* gpu = d.slot_gpu[static_cast<size_t>(b.slot)];
      glBindVertexArray(gpu->vao);
      glBindBuffer(GL_ARRAY_BUFFER, d.instance_vbo);
      SetInstancePointers(b.first);
      glDrawElementsInstanced(GL_TRIANGLES, gpu->index_count, GL_UNSIGNED_INT, nullptr, b.count);
      ++stats_.draw_calls;
      ++stats_.batches;
      stats_.instances += b.count;
      stats_.triangles += static_cast<uint64_t>(gpu->index_count / 3) * b.count;
    }
  };

  // --- Shadow map -------------------------------------------------------------------------
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadow_fbo);
    glViewport(0, 0, d.shadow_size, d.shadow_size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast (thin and open meshes too), pushed back a little against acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    d.shadow_program->Use();
    d.shadow_program->Set("u_light_matrix", light_matrix);
    draw_batches(shadow_pass.opaque);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // --- Scene views --------------------------------------------------------------------------
  auto draw_view = [&](const ViewSetup& v, const Pass& pass, bool with_shadows, bool with_fog) {
    const Camera& cam = *v.camera;
    glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clear_sky) {
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      d.sky_program->Use();
      d.sky_program->Set("u_inverse_view_projection", glm::inverse(v.view_projection));
      d.sky_program->Set("u_zenith", sun.zenith);
      d.sky_program->Set("u_horizon", sun.horizon);
      d.sky_program->Set("u_ground", sun.ground);
      d.sky_program->Set("u_sun_direction", sun.towards);
      d.sky_program->Set("u_sun_color", sun.color);
      d.sky_program->Set("u_sun_size", sun.sun_size);
      glBindVertexArray(d.empty_vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.draw_calls;
      glEnable(GL_DEPTH_TEST);
    } else {
      glClearColor(cam.clear_color.x, cam.clear_color.y, cam.clear_color.z, cam.clear_color.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++stats_.cameras;
    if (pass.opaque.empty() && pass.translucent.empty()) return;
    GlProgram& p = *d.scene_program;
    p.Use();
    p.Set("u_view_projection", v.view_projection);
    p.Set("u_light_matrix", light_matrix);
    p.Set("u_sun_direction", sun.towards);
    p.Set("u_sun_color", sun.color);
    p.Set("u_ambient_sky", sun.ambient_sky);
    p.Set("u_ambient_ground", sun.ambient_ground);
    p.Set("u_camera_position", v.position);
    p.Set("u_fog_color", sun.horizon);
    p.Set("u_fog_density", with_fog ? sun.fog_density : 0.0f);
    p.Set("u_shadow_strength", sun.shadow_strength);
    p.Set("u_shadow_texel", 1.0f / d.shadow_size);
    p.Set("u_use_shadows", with_shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, d.pattern_texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadow_texture);
    glActiveTexture(GL_TEXTURE0);
    // Meshes wind counter-clockwise around their outward normals in a left-handed world,
    // which is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    draw_batches(pass.opaque);
    if (!pass.translucent.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      draw_batches(pass.translucent);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
  };

  MinimapView minimap_info;
  minimap_info.overlay = overlay;
  if (minimap_camera != nullptr && overlay_layout != nullptr) {
    d.EnsureMinimapTarget(minimap_pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, d.minimap_fbo);
    draw_view(minimap_view, minimap_pass, false, false);
    minimap_info.has_texture = true;
    minimap_info.view_projection = minimap_view.view_projection;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen_.x, screen_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (size_t i = 0; i < views.size(); ++i) draw_view(views[i], passes[i], shadows, true);
  glDisable(GL_SCISSOR_TEST);

  // --- Interface, ads, notice ---------------------------------------------------------------
  UiFrame ui;
  ui.layout = &layout_;
  ui.ads = frame.ads;
  ui.notice = frame.notice;
  ui.time = frame.time;
  ui.minimap = minimap_info;
  ui.focus = frame.focus;
  const std::vector<UiVertex>& vertices = d.painter.Paint(ui);
  stats_.ui_vertices = static_cast<int>(vertices.size());
  if (!vertices.empty()) {
    glViewport(0, 0, screen_.x, screen_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.ui_program->Use();
    d.ui_program->Set("u_screen", glm::vec2(screen_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.atlas_texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, minimap_info.has_texture ? d.minimap_texture : d.white_texture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(d.ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.ui_vbo);
    const size_t ui_bytes = vertices.size() * sizeof(UiVertex);
    if (ui_bytes > d.ui_capacity) d.ui_capacity = ui_bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.ui_capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ui_bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.draw_calls;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }
  glBindVertexArray(0);

  if (d.frame % 120 == 0) d.ForgetUnusedMeshes();
  stats_.cpu_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  // --- The frame's captures, after everything has been drawn ---------------------------------
  if (scene != nullptr) {
    if (ScreenCaptures* captures = scene->FindSystem<ScreenCaptures>()) {
      captures->Fulfil([this](CapturedImage* image) { return ReadScreen(image); });
    }
  }
}

}  // namespace engine
