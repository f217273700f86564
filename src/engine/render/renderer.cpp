#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_simplify.h"
#include "engine/render/minimap.h"
#include "engine/render/particles.h"
#include "engine/render/patterns.h"
#include "engine/render/render_set.h"
#include "engine/render/shaders.h"
#include "engine/render/skinned_shaders.h"
#include "engine/render/ui_atlas.h"
#include "engine/render/ui_painter.h"
#include "engine/render/view.h"
#include "engine/ui/interface_stack.h"

namespace engine {

namespace {

// Must be a power of two, since the constructor halves it down to 1 to build the mipmap chain:
// 256, 128 and so on to 1 is nine levels.
constexpr int kPatternSize = 256;
// Upper limit for each side of the minimap texture, whatever the size of the overlay on screen.
constexpr int kMinimapMaxSize = 1024;

struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 params;  // pattern layer (-1 none), scale, strength, specular
  glm::vec4 extra;   // emission, receives shadows, surface kind, sway
};
// 64 bytes of matrix and three vectors of 16 bytes make 112, with no padding. It is also the
// stride in SetInstancePointers.
static_assert(sizeof(InstanceData) == 112, "instance layout is fixed by the shaders");

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLuint skin_vbo = 0;  // a skinned mesh's joints, weights and paint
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
  float max_distance = 0.0f;  // left out of views from farther than this (0: never)
  InstanceData data;  // a skinned item's extra.z: its first joint's texel in the bone texture
};

struct Batch {
  int slot = 0;
  int surface = 0;   // Surface of its first instance: the program that draws it
  size_t first = 0;  // first instance in the frame's instance buffer
  int count = 0;
};

struct Pass {
  std::vector<Batch> opaque;
  std::vector<Batch> skinned;  // opaque, drawn with the skinned programs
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
  float cloud_cover = 0.0f;
  glm::vec3 cloud_color{1.0f};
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
  s.cloud_cover = std::clamp(l.cloud_cover, 0.0f, 1.0f);
  s.cloud_color = l.cloud_color;
  return s;
}

// Linear filtering, edges clamped: for the bound 2D texture that a pass draws into.
void SetLinearClamped() {
  // These textures have a single level. The default minifying filter expects mipmaps and would
  // leave them incomplete, so it has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A camera resolved against one target size: its matrices, and its viewport as x, y, width and
// height in pixels of that target.
struct ViewSetup {
  Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 view_projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::ivec4 viewport{0};
};

// Chooses which flag of an item admits it to a pass: casts, drawn or on_minimap.
enum class PassKind { kShadow, kMain, kMinimap };

// How finely a view sees: `pixels` is how many pixels one world unit covers (orthographic), or
// covers at a distance of one (perspective).
struct Detail {
  bool orthographic = false;
  // The huge default means that nothing counts as too small until a real value is set.
  float pixels = 1e9f;
};

// A 720 pixel high view with a 60 degree field of view gives 360 / tan(30°), about 623 pixels at
// distance one, so a radius of 1 at distance 100 covers about 6 pixels. An orthographic half
// height of 50 gives 7.2 pixels per unit at any distance. The clamps avoid dividing by zero and a
// tangent at 90 degrees.
Detail DetailOf(const Camera& c, int viewport_height) {
  Detail det;
  det.orthographic = c.orthographic;
  det.pixels = c.orthographic
                   ? viewport_height * 0.5f / std::max(c.orthographic_half_height, 1e-3f)
                   : viewport_height * 0.5f /
                         std::tan(glm::radians(std::clamp(c.field_of_view, 1.0f, 179.0f)) * 0.5f);
  return det;
}

// What one frame draws, found afresh every frame.
struct FrameViews {
  std::vector<Camera*> cameras;  // the screen cameras, in order of depth
  Sun sun;
  const MinimapOverlay* overlay = nullptr;
  const LaidOutElement* overlay_layout = nullptr;
  Camera* minimap_camera = nullptr;
  std::vector<ViewSetup> views;  // one per screen camera
  std::vector<Pass> passes;      // one per screen camera
  ViewSetup minimap_view;
  Pass minimap_pass;
  bool keep_map = false;  // the minimap texture's picture is shown again, not drawn
  glm::ivec2 minimap_pixels{0};
  MinimapView minimap_info;
  // Settled in BuildPasses. While it is false, light_matrix stays the identity and the shadow pass
  // stays empty.
  bool shadows = false;
  glm::mat4 light_matrix{1.0f};
  Pass shadow_pass;
  // What the screen cameras draw into: the screen, or at a resolution scale below 1 a smaller
  // target that is then stretched over it.
  glm::ivec2 view_target{0};
  // True when the views go to scene_target and are stretched afterwards.
  bool scaled = false;
};

}  // namespace

namespace {

// A texture with a depth buffer that a pass draws into (the minimap, the scaled-down scene).
struct ColorTarget {
  // Plain GL names, zero until made. Copying the struct does not copy the objects, and they are
  // freed by an explicit Release.
  GLuint texture = 0;
  GLuint depth = 0;
  GLuint fbo = 0;
  glm::ivec2 size{0};

  // Makes the target, or gives it new storage under the same names when the size changes. It
  // leaves the default framebuffer bound when it rebuilds, so callers bind fbo after this call,
  // not before.
  void Ensure(glm::ivec2 wanted) {
    if (wanted == size && fbo != 0) return;
    size = wanted;
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetLinearClamped();
    if (depth == 0) glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    if (fbo == 0) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // GL ignores the name zero in these calls, so releasing a target that was never made does
  // nothing. The reset lets Ensure build it again.
  void Release() {
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    *this = {};
  }
};

}  // namespace

struct Renderer::Impl {
  bool gles = false;
  // Per surface kind, and for the low quality level or the others; made when first needed.
  static constexpr int kSurfaces = 3;
  std::unique_ptr<GlProgram> scene_programs[kSurfaces][2];
  std::unique_ptr<GlProgram> shadow_program;
  std::unique_ptr<GlProgram> skinned_program;
  std::unique_ptr<GlProgram> skinned_shadow_program;
  std::unique_ptr<GlProgram> sky_programs[2];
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
  GLuint bone_texture = 0;
  int bone_rows = 0;    // rows the bone texture has room for
  int shadow_size = 0;  // texels along a side of the shadow map, 0 before the first
  QualitySettings quality = SettingsOf(kDefaultQuality);
  RenderQuality level = kDefaultQuality;
  ColorTarget minimap_target;
  // What the minimap texture holds: the view it was drawn from, when, and the frame it was
  // last shown in (see QualitySettings::map_frames).
  struct MapPicture {
    Ref<Camera> camera;  // empty once that camera has gone, so a new scene's map is drawn
    glm::mat4 view_projection{1.0f};
    glm::ivec2 pixels{0};
    uint64_t drawn = 0;
    uint64_t shown = 0;
  };
  MapPicture map_picture;
  bool KeepMapPicture() const;
  ColorTarget scene_target;  // the views at a resolution scale below 1
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  uint64_t frame = 0;
  float time = 0.0f;  // the frame's unscaled seconds, wrapped (water and clouds move with it)
  UiPainter painter;

  RenderStats stats;
  InterfaceLayout layout;          // the scene's canvases
  InterfaceLayout minimap_layout;  // the minimap layer
  glm::ivec2 screen{0};

  // Per-frame scratch.
  FrameViews now;
  std::unordered_map<const Mesh*, int> slots;
  std::vector<Item> items;
  std::vector<MeshRef> slot_meshes;
  std::vector<GpuMesh*> slot_gpu;
  std::vector<InstanceData> instances;
  std::vector<std::vector<uint32_t>> groups;
  // Per slot: the slot of its stand-in far away, and on the minimap; -1 none, kNotYetFar.
  std::vector<int> slot_far;
  std::vector<int> slot_map;
  std::vector<glm::mat4> bones;          // this frame's joint matrices, all skinned items
  std::vector<glm::mat4> joint_scratch;  // one skinned renderer's joints in its object's space

  // Simplified stand-ins of the meshes seen far away and on the minimap, while their meshes
  // live. nullptr: the mesh is drawn as it is.
  struct FarMesh {
    std::weak_ptr<const Mesh> owner;
    MeshRef simplified;
    MeshRef on_map;
  };
  std::unordered_map<const Mesh*, FarMesh> far_meshes;
  static constexpr int kNotYetFar = -2;
  const FarMesh& FarMeshOf(const MeshRef& mesh);
  int FarSlot(int slot, bool on_map);
  void AddCopies(const MeshRenderer& r, const glm::mat4& model, float max_scale, const Item& item);

  // The steps of a frame, in order (see renderer.h).
  void FindViews(Scene* scene, const InterfaceStack* interface);
  void CollectInstances(Scene* scene);
  void AddSkin(const MeshRenderer& r, Item& item);
  void CollectParticles(Scene& scene);
  void UploadBones();
  void BuildPasses();
  Pass BuildPass(const Frustum& frustum, PassKind kind, glm::vec3 eye, Detail detail);
  void UploadInstances();
  void DrawMinimap();
  void DrawShadowMap();
  void DrawCameras();
  void DrawView(const ViewSetup& v, const Pass& pass, bool with_shadows, bool with_fog,
                RenderPass counted);
  void DrawSky(const ViewSetup& v, bool with_fog, RenderPass counted);
  // Draws `batches`, calling use(surface) before each to put its program in use (the shadow
  // and skinned passes have one program each: they pass nothing).
  void DrawBatches(const std::vector<Batch>& batches, RenderPass counted,
                   const std::function<void(int)>& use = nullptr);
  // Counts the pixels a pass draws on the GPU (desktop OpenGL), reading each count a few
  // frames later, when it is surely there, so the frame never waits for the GPU.
  void BeginPixelCount(RenderPass pass);
  void EndPixelCount();
  static constexpr int kPixelQueryFrames = 3;
  GLuint pixel_queries[kRenderPassCount][kPixelQueryFrames] = {};
  bool pixel_query_issued[kRenderPassCount][kPixelQueryFrames] = {};
  int64_t pixels_counted[kRenderPassCount] = {-1, -1, -1, -1};
  void SetSceneUniforms(GlProgram& p, const ViewSetup& v, bool with_shadows, bool with_fog);
  // The quality level as the shaders read it: 0 low (fewer texture reads), 1 medium, 2 high.
  int DetailLevel() const { return static_cast<int>(level); }
  bool low_detail() const { return level == RenderQuality::kLow; }
  static std::string Defines(int surface, bool low) {
    return "#define SURFACE " + std::to_string(surface) + "\n#define LOW_DETAIL " +
           (low ? "1" : "0") + "\n";
  }
  GlProgram& SceneProgram(int surface) {
    surface = std::clamp(surface, 0, kSurfaces - 1);
    auto& program = scene_programs[surface][low_detail() ? 1 : 0];
    if (!program) {
      const std::string defines = Defines(surface, low_detail());
      const std::string fragment = defines + shaders::kLighting + shaders::kSceneFragment;
      const std::string vertex =
          defines + shaders::kMeshInputs + shaders::kSurfaceVertex + shaders::kSceneVertex;
      program = std::make_unique<GlProgram>("scene", vertex.c_str(), fragment.c_str(), gles);
      program->Use();
      program->Set("u_patterns", 0);
      program->Set("u_shadow_map", 1);
    }
    return *program;
  }
  GlProgram& SkyProgram() {
    auto& program = sky_programs[low_detail() ? 1 : 0];
    if (!program) {
      const std::string defines = Defines(0, low_detail());
      program = std::make_unique<GlProgram>("sky", (defines + shaders::kSkyVertex).c_str(),
                                            (defines + shaders::kSkyFragment).c_str(), gles);
      program->Use();
      program->Set("u_patterns", 0);
    }
    return *program;
  }
  void DrawInterface(const RenderFrame& request);
  // The frame's buffers and bone texture are written only once the GPU has finished the last
  // frame. Written while it was still drawing, software GL (llvmpipe) kept copies: the level at
  // high quality grew from about 200 MB to 1.0-1.5 GB of the process's own memory within its
  // first seconds and held it. Desktop GL only: WebGL cannot wait on a fence, and GL ES drivers
  // have not shown it.
  void WaitForLastFrame();
  void MarkFrameEnd();
  GLsync last_frame = nullptr;
  void FulfilCaptures(Scene* scene, const std::function<bool(CapturedImage*)>& read_screen);

  ~Impl() {
    if (last_frame != nullptr) glDeleteSync(last_frame);
    for (auto& [mesh, gpu] : meshes) Release(gpu);
    GLuint textures[] = {atlas_texture, pattern_texture, white_texture, shadow_texture,
                         bone_texture};
    glDeleteTextures(5, textures);
    minimap_target.Release();
    scene_target.Release();
    GLuint buffers[] = {instance_vbo, ui_vbo};
    glDeleteBuffers(2, buffers);
    GLuint arrays[] = {empty_vao, ui_vao};
    glDeleteVertexArrays(2, arrays);
    if (pixel_queries[0][0] != 0)
      glDeleteQueries(kRenderPassCount * kPixelQueryFrames, &pixel_queries[0][0]);
    glDeleteFramebuffers(1, &shadow_fbo);
  }

  static void Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    if (gpu.skin_vbo != 0) glDeleteBuffers(1, &gpu.skin_vbo);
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
    if (mesh->skinned()) {
      glGenBuffers(1, &gpu.skin_vbo);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.skin_vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->skin.size() * sizeof(SkinVertex)),
                   mesh->skin.data(), GL_STATIC_DRAW);
      struct SkinAttribute {
        GLuint location;
        GLint size;
        GLenum type;
        GLboolean normalised;
        size_t offset;
      };
      const SkinAttribute attributes[] = {
          {10, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(SkinVertex, joints)},
          {11, 4, GL_FLOAT, GL_FALSE, offsetof(SkinVertex, weights)},
          {12, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SkinVertex, color)},
          {13, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SkinVertex, marking)},
      };
      for (const SkinAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalised, sizeof(SkinVertex),
                              reinterpret_cast<void*>(a.offset));
      }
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

  // Runs after drawing, when the frame has no more use for slot_gpu; CollectInstances rebuilds
  // that list before the next draw.
  void ForgetUnusedMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      // With a check each 120 frames, an unused but living mesh leaves the GPU 601 to 720 frames
      // after its last use. It is uploaded again if it comes back.
      if (it->second.owner.expired() || frame - it->second.last_used > 600) {
        Release(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(far_meshes, [](const auto& entry) { return entry.second.owner.expired(); });
  }

  // The sun's shadow map, `size` texels square (made again when the size changes).
  void EnsureShadowMap(int size) {
    if (size == shadow_size && shadow_fbo != 0) return;
    // BuildPasses snaps to texels of this size and DrawView passes on its inverse, so it must
    // match the texture's real storage.
    shadow_size = size;
    if (shadow_texture == 0) glGenTextures(1, &shadow_texture);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    SetLinearClamped();
    // Sampling now compares a reference depth with the stored one and returns the result, 1 where
    // the reference is not farther, instead of the depth itself. With linear filtering the results
    // of neighbouring texels can be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (shadow_fbo == 0) glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off for this
    // framebuffer. Some GL versions call it incomplete otherwise.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) throw std::runtime_error("the shadow map framebuffer is incomplete");
  }
};

namespace {

GLuint MakeTexture2D(GLenum internal, GLenum format, int w, int h, const void* data, bool mipmaps,
                     GLenum wrap) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are packed tightly. The default alignment of 4 would expect padding after rows whose byte
  // length is not a multiple of four.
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

// The next mipmap level of `layers` square single-channel images of `size` (even) pixels:
// each pixel the rounded mean of the four under it.
std::vector<uint8_t> HalveLayers(const std::vector<uint8_t>& src, int size, int layers) {
  const int half = size / 2;
  // Size 1 would give an empty result, so the caller stops halving there.
  std::vector<uint8_t> out(static_cast<size_t>(half) * half * layers);
  for (int l = 0; l < layers; ++l) {
    const uint8_t* in = src.data() + static_cast<size_t>(l) * size * size;
    uint8_t* to = out.data() + static_cast<size_t>(l) * half * half;
    for (int y = 0; y < half; ++y) {
      for (int x = 0; x < half; ++x) {
        const uint8_t* p = in + static_cast<size_t>(2 * y) * size + 2 * x;
        // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1 where
        // plain division would give 0. The sum is an int, so four times 255 does not overflow.
        to[y * half + x] = static_cast<uint8_t>((p[0] + p[1] + p[size] + p[size + 1] + 2) / 4);
      }
    }
  }
  return out;
}

// Aims the bound vertex array at the instance numbered `first`, in place of a base-instance draw
// call. The instance buffer must be bound to GL_ARRAY_BUFFER, as each pointer call records that
// binding. For first = 10 the base is 1120 bytes, so matrix column 2 is read from byte 1152 at
// location 5 and `extra` from byte 1216 at location 9.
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
  // A shake moves the view, never the camera: behaviours that read where it stands are not
  // shaken with it.
  v.view = glm::translate(glm::mat4(1.0f), -camera.shake) * engine::CameraView(camera.object());
  v.projection =
      CameraProjection(camera, static_cast<float>(v.viewport.z) / v.viewport.w, draw_distance);
  v.view_projection = v.projection * v.view;
  v.position = camera.object().position();
  v.forward = camera.object().forward();
  return v;
}

}  // namespace

Renderer::Renderer(const DiskCache* cache) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) throw std::runtime_error("no current OpenGL context");
  d.gles = std::strstr(version, "OpenGL ES") != nullptr;
  d.shadow_program = std::make_unique<GlProgram>("shadow", shaders::kShadowVertex,
                                                 shaders::kShadowFragment, d.gles);
  const std::string skinned_vertex = std::string(shaders::kMeshInputs) + shaders::kSkinning +
                                     shaders::kSurfaceVertex + shaders::kSkinnedVertex;
  const std::string skinned_fragment = std::string(shaders::kLighting) + shaders::kSkinnedFragment;
  d.skinned_program = std::make_unique<GlProgram>("skinned", skinned_vertex.c_str(),
                                                  skinned_fragment.c_str(), d.gles);
  const std::string skinned_shadow =
      std::string(shaders::kMeshInputs) + shaders::kSkinning + shaders::kSkinnedShadowVertex;
  d.skinned_shadow_program = std::make_unique<GlProgram>("skinned shadow", skinned_shadow.c_str(),
                                                         shaders::kShadowFragment, d.gles);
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

  const UiAtlas& atlas = UiAtlas::Get(cache);
  d.atlas_texture = MakeTexture2D(GL_R8, GL_RED, UiAtlas::kWidth, UiAtlas::kHeight,
                                  atlas.pixels().data(), false, GL_CLAMP_TO_EDGE);
  const uint8_t white[4] = {255, 255, 255, 255};
  d.white_texture = MakeTexture2D(GL_RGBA8, GL_RGBA, 1, 1, white, false, GL_CLAMP_TO_EDGE);

  // The patterns, one layer each (Pattern::kNoise is layer 0).
  const int layers = static_cast<int>(Pattern::kCount) - 1;
  glGenTextures(1, &d.pattern_texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, d.pattern_texture);
  // The smaller levels are averaged here rather than by glGenerateMipmap, which costs a
  // shader compile on software GL (a tenth of a second of the level load).
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<uint8_t> level = PatternLayers(kPatternSize, cache);
  int mip = 0;
  for (int size = kPatternSize; size >= 1; size /= 2, ++mip) {
    glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_R8, size, size, layers, 0, GL_RED, GL_UNSIGNED_BYTE,
                 level.data());
    if (size > 1) level = HalveLayers(level, size, layers);
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

  d.EnsureShadowMap(d.quality.shadow_map_size);

  d.skinned_program->Use();
  d.skinned_program->Set("u_patterns", 0);
  d.skinned_program->Set("u_shadow_map", 1);
  d.skinned_program->Set("u_bones", 2);
  d.skinned_shadow_program->Use();
  d.skinned_shadow_program->Set("u_bones", 2);
  // The programs of the default level, made now so that a context that cannot run them fails
  // here.
  for (int surface = 0; surface < Impl::kSurfaces; ++surface) d.SceneProgram(surface);
  d.SkyProgram();
  d.ui_program->Use();
  d.ui_program->Set("u_atlas", 0);
  d.ui_program->Set("u_texture", 1);
  glUseProgram(0);
}

// Defined here, where Impl is a complete type, as unique_ptr needs for deletion.
Renderer::~Renderer() = default;

// The returned reference is to live data, which the next Render resets. Copy it to keep a frame's
// numbers.
const RenderStats& Renderer::stats() const {
  return impl_->stats;
}

void Renderer::Finish() const {
  glFinish();
}

const InterfaceLayout& Renderer::layout() const {
  return impl_->layout;
}

void Renderer::set_quality(RenderQuality quality) {
  quality_ = quality;
  impl_->quality = SettingsOf(quality);
  impl_->level = quality;
}

void Renderer::Clear(glm::ivec2 screen, glm::vec4 color) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  // glClear obeys the scissor rectangle, so one left on would limit the clear to part of the
  // screen.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.x, color.y, color.z, color.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Uses the screen size of the last Render and returns false before the first one.
bool Renderer::ReadScreen(CapturedImage* image) const {
  const glm::ivec2 screen_ = impl_->screen;
  if (screen_.x <= 0 || screen_.y <= 0) return false;
  image->width = screen_.x;
  image->height = screen_.y;
  const size_t row = static_cast<size_t>(screen_.x) * 4;
  std::vector<uint8_t> bottom_up(row * screen_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The finished frame is in the back buffer, so this has to run before the buffers are swapped.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screen_.x, screen_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  if (glGetError() != GL_NO_ERROR) return false;
  image->rgba.resize(bottom_up.size());
  for (int y = 0; y < screen_.y; ++y) {
    // GL delivers the bottom row first, images start at the top. With three rows, row 0 comes from
    // row 2.
    std::memcpy(image->rgba.data() + row * y, bottom_up.data() + row * (screen_.y - 1 - y), row);
  }
  // Alpha in the framebuffer is a by-product of clearing and blending; made opaque so that the
  // image has no see-through parts.
  for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
  return true;
}

void Renderer::Render(const RenderFrame& frame) {
  const auto started = std::chrono::steady_clock::now();
  Impl& d = *impl_;
  ++d.frame;
  d.stats = {};
  d.screen = glm::max(frame.screen, glm::ivec2(1));
  d.now = {};
  // Wrapped, so that a float keeps its precision in a run of days.
  d.time = static_cast<float>(std::fmod(frame.time, 3600.0));

  d.FindViews(frame.scene, frame.interface);
  d.CollectInstances(frame.scene);
  d.BuildPasses();
  d.WaitForLastFrame();
  d.UploadInstances();
  d.UploadBones();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);
  d.DrawMinimap();
  d.DrawShadowMap();
  d.DrawCameras();
  d.DrawInterface(frame);
  glBindVertexArray(0);
  d.MarkFrameEnd();

  if (d.frame % 120 == 0) d.ForgetUnusedMeshes();
  d.stats.cpu_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  d.FulfilCaptures(frame.scene, [this](CapturedImage* image) { return ReadScreen(image); });
}

// Step 1: the interface's layout, the cameras, the sun and the minimap overlay.
void Renderer::Impl::FindViews(Scene* scene, const InterfaceStack* interface) {
  const Light* light = nullptr;
  if (scene != nullptr) {
    RenderSet& set = scene->System<RenderSet>();
    set.cameras.ForEach([&](Camera& c) {
      if (c.is_active_and_enabled()) now.cameras.push_back(&c);
    });
    set.lights.ForEach([&](Light& l) {
      if (light == nullptr && l.is_active_and_enabled()) light = &l;
    });
  }
  now.sun = SunOf(light);
  if (interface != nullptr) {
    layout = interface->canvases().layout();
    minimap_layout = interface->minimap().layout();
  } else {
    layout = scene ? LayOutInterface(*scene, screen) : InterfaceLayout{screen, {}};
    minimap_layout = scene ? LayOutInterface(*scene, screen, Canvas::Layer::kMinimap)
                           : InterfaceLayout{screen, {}};
  }
  // The map on the minimap layer, else one that a canvas of the scene holds.
  for (const InterfaceLayout* l : {&minimap_layout, &layout}) {
    for (const LaidOutElement& e : l->elements) {
      if (auto* m = dynamic_cast<const MinimapOverlay*>(e.element)) {
        now.overlay = m;
        now.overlay_layout = &e;
        break;
      }
    }
    if (now.overlay != nullptr) break;
  }
  now.minimap_camera = now.overlay ? now.overlay->map_camera() : nullptr;
  // The minimap's camera draws only into the overlay; the others in order of depth.
  std::erase_if(now.cameras, [](const Camera* c) { return c->minimap_output; });
  std::stable_sort(now.cameras.begin(), now.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// What every pass may draw: one item per visible mesh renderer, with its mesh on the GPU.
void Renderer::Impl::CollectInstances(Scene* scene) {
  items.clear();
  bones.clear();
  slot_meshes.clear();
  slot_gpu.clear();
  slots.clear();
  if (scene == nullptr) return;
  scene->System<RenderSet>().renderers.ForEach([&](MeshRenderer& r) {
    if (!r.mesh || !r.visible || !r.is_active_and_enabled() || r.mesh->indices.empty()) return;
    auto [it, added] = slots.emplace(r.mesh.get(), static_cast<int>(slot_meshes.size()));
    if (added) slot_meshes.push_back(r.mesh);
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
    const bool patterned =
        m.pattern != Pattern::kNone && m.pattern != Pattern::kCount && m.pattern_strength > 0.0f;
    item.data.model = model;
    item.data.color = glm::clamp(m.color, glm::vec4(0.0f), glm::vec4(1.0f));
    item.data.params = {patterned ? static_cast<float>(static_cast<int>(m.pattern) - 1) : -1.0f,
                        m.pattern_scale, std::clamp(m.pattern_strength, 0.0f, 1.0f),
                        std::max(m.specular, 0.0f)};
    item.data.extra = {std::clamp(m.emission, 0.0f, 1.0f), r.receive_shadows ? 1.0f : 0.0f,
                       static_cast<float>(static_cast<int>(m.surface)), std::max(m.sway, 0.0f)};
    if (r.skinned()) AddSkin(r, item);
    if (r.copies.empty()) {
      items.push_back(item);
      return;
    }
    AddCopies(r, model, max_scale, item);
  });
  CollectParticles(*scene);
  for (const MeshRef& mesh : slot_meshes) slot_gpu.push_back(Upload(mesh));
  slot_far.assign(slot_meshes.size(), kNotYetFar);
  slot_map.assign(slot_meshes.size(), kNotYetFar);
}

// The live particles of every kind: one item each, in their kind's batch; they cast no shadow
// and stay off the minimap.
void Renderer::Impl::CollectParticles(Scene& scene) {
  const ParticleSystem* particles = scene.FindSystem<ParticleSystem>();
  if (particles == nullptr) return;
  for (const ParticleSystem::Kind& kind : particles->kinds()) {
    if (kind.pool.live() == 0 || !kind.mesh || kind.mesh->indices.empty()) continue;
    if (kind.fine && !quality.fine_effects) continue;
    auto [it, added] = slots.emplace(kind.mesh.get(), static_cast<int>(slot_meshes.size()));
    if (added) slot_meshes.push_back(kind.mesh);
    const Material& m = kind.material;
    const bool patterned =
        m.pattern != Pattern::kNone && m.pattern != Pattern::kCount && m.pattern_strength > 0.0f;
    const glm::vec4 params{patterned ? static_cast<float>(static_cast<int>(m.pattern) - 1) : -1.0f,
                           m.pattern_scale, std::clamp(m.pattern_strength, 0.0f, 1.0f),
                           std::max(m.specular, 0.0f)};
    const float radius = kind.mesh->bounding_radius();
    const int slot = it->second;
    kind.pool.ForEachLive([&](const Particle& p) {
      Item item;
      item.slot = slot;
      item.data.model = ParticlePool::ModelOf(p);
      const glm::mat4& model = item.data.model;
      const float max_scale =
          std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                    glm::length(glm::vec3(model[2]))});
      item.centre = glm::vec3(model * glm::vec4(kind.mesh->bounds_centre(), 1.0f));
      item.radius = radius * max_scale;
      item.drawn = true;
      item.data.color =
          glm::clamp(m.color * ParticlePool::ColorOf(p), glm::vec4(0.0f), glm::vec4(1.0f));
      item.translucent = item.data.color.w < 0.999f;
      item.data.params = params;
      item.data.extra = {std::clamp(m.emission, 0.0f, 1.0f), 0.0f, 0.0f, 0.0f};
      items.push_back(item);
    });
  }
}

// A skinned renderer's joint matrices (each joint's pose times the inverse of its rest, in the
// renderer's object's space) go into this frame's bone list; the item points at its first. Its
// bounds grow a little, for limbs that reach out of the rest pose.
void Renderer::Impl::AddSkin(const MeshRenderer& r, Item& item) {
  const SkinBinding& binding = *r.skin_binding;
  const size_t count = r.joints.size();
  joint_scratch.resize(count);
  const size_t first = bones.size();
  for (size_t j = 0; j < count; ++j) {
    const glm::mat4 local = r.joints[j]->local().Matrix();
    const int parent = binding.parents[j];
    joint_scratch[j] = parent < 0 ? local : joint_scratch[static_cast<size_t>(parent)] * local;
    bones.push_back(joint_scratch[j] * binding.inverse_bind[j]);
  }
  item.data.extra.z = static_cast<float>(first * 4);
  item.radius *= 1.3f;
}

// The frame's joint matrices into the bone texture (made larger when they outgrow it).
void Renderer::Impl::UploadBones() {
  if (bones.empty()) return;
  constexpr size_t kBonesPerRow = shaders::kBoneTextureWidth / 4;
  const int rows = static_cast<int>((bones.size() + kBonesPerRow - 1) / kBonesPerRow);
  bones.resize(static_cast<size_t>(rows) * kBonesPerRow, glm::mat4(1.0f));
  if (bone_texture == 0) glGenTextures(1, &bone_texture);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, bone_texture);
  if (rows > bone_rows) {
    bone_rows = rows + rows / 2 + 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, shaders::kBoneTextureWidth, bone_rows, 0, GL_RGBA,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, shaders::kBoneTextureWidth, rows, GL_RGBA, GL_FLOAT,
                  bones.data());
  glActiveTexture(GL_TEXTURE0);
}

// One item per copy of a renderer's mesh (see MeshRenderer::copies), from `item`, the
// renderer's own.
void Renderer::Impl::AddCopies(const MeshRenderer& r, const glm::mat4& model, float max_scale,
                               const Item& item) {
  const float low_reach = r.low_copy_distance > 0.0f ? r.low_copy_distance : r.copy_distance * 0.5f;
  const float reach = level == RenderQuality::kLow ? low_reach : r.copy_distance;
  const float radius = r.mesh->bounding_radius();
  for (size_t k = 0; k < r.copies.size(); ++k) {
    Item copy = item;
    copy.data.model = model * r.copies[k];
    const glm::mat4& own = r.copies[k];
    const float scale = std::max({glm::length(glm::vec3(own[0])), glm::length(glm::vec3(own[1])),
                                  glm::length(glm::vec3(own[2]))});
    copy.centre = glm::vec3(copy.data.model * glm::vec4(r.mesh->bounds_centre(), 1.0f));
    copy.radius = radius * max_scale * scale;
    copy.max_distance = reach;
    if (k < r.copy_colors.size()) {
      copy.data.color =
          glm::clamp(item.data.color * r.copy_colors[k], glm::vec4(0.0f), glm::vec4(1.0f));
    }
    items.push_back(copy);
  }
}

// The stand-ins of `mesh`, made the first time it is seen far away or on the minimap.
const Renderer::Impl::FarMesh& Renderer::Impl::FarMeshOf(const MeshRef& mesh) {
  auto it = far_meshes.find(mesh.get());
  if (it != far_meshes.end() && it->second.owner.lock() == mesh) return it->second;
  FarMesh far{mesh, nullptr, nullptr};
  // Models are seen far away as a few cells across. The ground keeps cells of a few metres far
  // away (its own grid), where hills and the things standing on them must still meet; the
  // minimap, which shows a tile over a couple of hundred pixels from high above, draws it in
  // cells about ten of its pixels wide.
  constexpr float kLargeModel = 50.0f;
  constexpr int kGroundCells = 64;
  constexpr int kGroundCellsOnMap = 24;
  if (mesh->far_stand_in || mesh->skinned()) {
    // A mesh that brings its own stand-in is drawn with it; a skinned one without stays as it
    // is (simplifying would lose its skin).
    far.simplified = mesh->far_stand_in;
    if (far.simplified && far.simplified->skinned() != mesh->skinned()) far.simplified = nullptr;
    far.on_map = far.simplified;
  } else if (mesh->bounding_radius() > kLargeModel) {
    far.simplified = SimplifyMesh(*mesh, kGroundCells);
    far.on_map = SimplifyMesh(*mesh, kGroundCellsOnMap);
  } else {
    far.simplified = SimplifyMesh(*mesh, 8);
    far.on_map = far.simplified;
  }
  return far_meshes.insert_or_assign(mesh.get(), std::move(far)).first->second;
}

// The slot of the stand-in that draws `slot`'s mesh far away (or on the minimap), or -1 when
// the mesh is drawn as it is.
int Renderer::Impl::FarSlot(int slot, bool on_map) {
  const size_t index = static_cast<size_t>(slot);
  std::vector<int>& known = on_map ? slot_map : slot_far;
  if (known[index] != kNotYetFar) return known[index];
  const MeshRef mesh = slot_meshes[index];
  const FarMesh& far = FarMeshOf(mesh);
  const MeshRef stand_in = on_map ? far.on_map : far.simplified;
  known[index] = -1;
  if (!stand_in) return -1;
  // One slot per mesh, however many meshes share the stand-in.
  auto [it, added] = slots.emplace(stand_in.get(), static_cast<int>(slot_meshes.size()));
  if (added) {
    slot_meshes.push_back(stand_in);
    slot_gpu.push_back(Upload(stand_in));
    slot_far.push_back(-1);
    slot_map.push_back(-1);
    groups.resize(slot_meshes.size());
  }
  (on_map ? slot_map : slot_far)[index] = it->second;
  return it->second;
}

// The views (screen cameras, the minimap's, the sun's) and the batches each one draws.
void Renderer::Impl::BuildPasses() {
  instances.clear();
  groups.assign(slot_meshes.size(), {});
  const float scale = std::clamp(quality.resolution_scale, 0.1f, 1.0f);
  now.scaled = scale < 0.999f;
  now.view_target = now.scaled
                        ? glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1))
                        : screen;
  // A camera that a later one covers entirely is never seen: every camera clears its
  // viewport. (At a level's end the orbiting camera covers the follow camera.)
  std::vector<Camera*> seen;
  for (size_t i = 0; i < now.cameras.size(); ++i) {
    const glm::ivec4 mine = ViewportPixels(*now.cameras[i], now.view_target);
    const bool covered = std::any_of(now.cameras.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     now.cameras.end(), [&](const Camera* above) {
                                       const glm::ivec4 v = ViewportPixels(*above, now.view_target);
                                       return v.x <= mine.x && v.y <= mine.y &&
                                              v.x + v.z >= mine.x + mine.z &&
                                              v.y + v.w >= mine.y + mine.w;
                                     });
    if (!covered) seen.push_back(now.cameras[i]);
  }
  now.cameras.swap(seen);
  for (Camera* c : now.cameras) {
    const glm::ivec4 on_window = ViewportPixels(*c, screen);
    c->drawn_size = {on_window.z, on_window.w};
    now.views.push_back(MakeView(*c, now.view_target, quality.draw_distance));
    const ViewSetup& v = now.views.back();
    now.passes.push_back(BuildPass(Frustum::FromMatrix(v.view_projection), PassKind::kMain,
                                   v.position, DetailOf(*c, v.viewport.w)));
  }
  if (now.minimap_camera != nullptr && now.overlay_layout != nullptr) {
    Camera& camera = *now.minimap_camera;
    glm::ivec2 pixels = glm::ivec2(glm::round(now.overlay_layout->rect.size()));
    pixels = glm::clamp(pixels, glm::ivec2(16), glm::ivec2(kMinimapMaxSize));
    now.minimap_pixels = pixels;
    ViewSetup& v = now.minimap_view;
    v = MakeView(camera, pixels, 0.0f);
    v.viewport = {0, 0, pixels.x, pixels.y};
    v.projection = CameraProjection(camera, static_cast<float>(pixels.x) / pixels.y);
    v.view_projection = v.projection * v.view;
    now.keep_map = KeepMapPicture();
    if (!now.keep_map) {
      now.minimap_pass = BuildPass(Frustum::FromMatrix(v.view_projection), PassKind::kMinimap,
                                   v.position, DetailOf(camera, pixels.y));
    }
  }

  // The shadow map follows the camera with the biggest viewport.
  const ViewSetup* main_view = nullptr;
  for (const ViewSetup& v : now.views) {
    if (main_view == nullptr ||
        v.viewport.z * v.viewport.w > main_view->viewport.z * main_view->viewport.w) {
      main_view = &v;
    }
  }
  const Sun& sun = now.sun;
  now.shadows = sun.shadows && quality.shadows && main_view != nullptr && !items.empty();
  if (!now.shadows) return;
  EnsureShadowMap(quality.shadow_map_size);
  const float radius = sun.shadow_distance * 0.6f;
  const glm::vec3 centre = main_view->position + main_view->forward * (sun.shadow_distance * 0.4f);
  const glm::vec3 travel = -sun.towards;
  const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 light_view = glm::lookAtLH(glm::vec3(0.0f), travel, up);
  glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
  // Whole texels only, so the shadows do not shimmer as the camera moves.
  const float texel = 2.0f * radius / shadow_size;
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 light_projection =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - 4.0f * radius,
                      c.z + 2.0f * radius);
  now.light_matrix = light_projection * light_view;
  now.shadow_pass = BuildPass(Frustum::FromMatrix(now.light_matrix), PassKind::kShadow,
                              main_view->position, {true, shadow_size * 0.5f / radius});
}

// Groups the items a pass sees by mesh, into contiguous runs of the instance buffer.
Pass Renderer::Impl::BuildPass(const Frustum& frustum, PassKind kind, glm::vec3 eye,
                               Detail detail) {
  // Things smaller than this many pixels are left out of the pass.
  constexpr float kSmallestPixels = 0.6f;
  const bool far = quality.simplify_distance > 0.0f;
  Pass pass;
  for (int translucent = 0; translucent < 2; ++translucent) {
    // The shadow pass draws translucent casters with the opaque ones.
    if (kind == PassKind::kShadow && translucent == 1) continue;
    for (auto& g : groups) g.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      const bool wanted = kind == PassKind::kShadow ? it.casts
                          : kind == PassKind::kMain ? it.drawn
                                                    : it.on_minimap;
      if (!wanted) continue;
      if (kind != PassKind::kShadow && it.translucent != (translucent == 1)) continue;
      if (!frustum.SphereVisible(it.centre, it.radius)) continue;
      const float distance =
          detail.orthographic ? 1.0f : std::max(glm::length(it.centre - eye) - it.radius, 0.1f);
      if (it.radius * detail.pixels / distance < kSmallestPixels) continue;
      if (it.max_distance > 0.0f && kind != PassKind::kMinimap &&
          glm::length(it.centre - eye) > it.max_distance) {
        continue;
      }
      int slot = it.slot;
      // The minimap looks at everything from far above.
      const bool seen_far = kind == PassKind::kMinimap ||
                            (!detail.orthographic && distance > quality.simplify_distance);
      if (far && seen_far) {
        const int far_slot = FarSlot(slot, kind == PassKind::kMinimap);
        if (far_slot >= 0) slot = far_slot;
      }
      groups[static_cast<size_t>(slot)].push_back(i);
    }
    for (size_t slot = 0; slot < groups.size(); ++slot) {
      auto& g = groups[slot];
      if (g.empty()) continue;
      if (translucent == 1) {
        std::sort(g.begin(), g.end(), [&](uint32_t a, uint32_t b) {
          return glm::length(items[a].centre - eye) > glm::length(items[b].centre - eye);
        });
      }
      Batch b{static_cast<int>(slot), static_cast<int>(items[g.front()].data.extra.z),
              instances.size(), static_cast<int>(g.size())};
      for (uint32_t i : g) instances.push_back(items[i].data);
      if (slot_meshes[slot]->skinned()) {
        pass.skinned.push_back(b);  // creatures: always drawn opaque
      } else {
        (translucent == 1 ? pass.translucent : pass.opaque).push_back(b);
      }
    }
  }
  return pass;
}

void Renderer::Impl::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  // Room for at least one instance, so the buffer is not empty in a frame that draws nothing.
  const size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(InstanceData);
  // Grows by half again and does not shrink: 1000 instances need 112000 bytes and reserve 168000.
  // A slowly growing scene thus seldom changes the size.
  if (bytes > instance_capacity) instance_capacity = bytes * 3 / 2;
  // A fresh buffer each frame: no waiting for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity), nullptr,
               GL_STREAM_DRAW);
  if (!instances.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                    instances.data());
  }
}

void Renderer::Impl::WaitForLastFrame() {
  if (last_frame == nullptr) return;
  constexpr GLuint64 kLongestWaitNs = 1000000000;  // a GPU that hangs does not stop the game
  glClientWaitSync(last_frame, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
  glDeleteSync(last_frame);
  last_frame = nullptr;
}

void Renderer::Impl::MarkFrameEnd() {
  if (gles) return;
  last_frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Renderer::Impl::BeginPixelCount(RenderPass pass) {
  if (gles) return;  // OpenGL ES counts only whether any sample passed
  const int p = static_cast<int>(pass);
  if (pixel_queries[0][0] == 0)
    glGenQueries(kRenderPassCount * kPixelQueryFrames, &pixel_queries[0][0]);
  const int slot = static_cast<int>(frame % kPixelQueryFrames);
  GLuint query = pixel_queries[p][slot];
  if (pixel_query_issued[p][slot]) {
    GLuint ready = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready != 0) {
      GLuint64 samples = 0;
      glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
      pixels_counted[p] = static_cast<int64_t>(samples);
    }
  }
  glBeginQuery(GL_SAMPLES_PASSED, query);
  pixel_query_issued[p][slot] = true;
  stats.passes[static_cast<size_t>(p)].pixels = pixels_counted[p];
}

void Renderer::Impl::EndPixelCount() {
  if (!gles) glEndQuery(GL_SAMPLES_PASSED);
}

void Renderer::Impl::DrawBatches(const std::vector<Batch>& batches, RenderPass counted,
                                 const std::function<void(int)>& use) {
  PassStats& pass_stats = stats.pass(counted);
  for (const Batch& b : batches) {
    if (use) use(b.surface);
    GpuMesh* gpu = slot_gpu[static_cast<size_t>(b.slot)];
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    SetInstancePointers(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->index_count, GL_UNSIGNED_INT, nullptr, b.count);
    const uint64_t triangles = static_cast<uint64_t>(gpu->index_count / 3) * b.count;
    ++stats.draw_calls;
    ++stats.batches;
    stats.instances += b.count;
    stats.triangles += triangles;
    ++pass_stats.draws;
    pass_stats.triangles += triangles;
  }
}

// One view into the bound framebuffer: the opaque batches, the sky where they left the depth
// clear (or the clear colour under everything), then the translucent batches back to front.
void Renderer::Impl::DrawView(const ViewSetup& v, const Pass& pass, bool with_shadows,
                              bool with_fog, RenderPass counted) {
  const Camera& cam = *v.camera;
  glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
  glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (cam.clear_sky) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(cam.clear_color.x, cam.clear_color.y, cam.clear_color.z, cam.clear_color.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ++stats.cameras;
  const GlProgram* in_use = nullptr;
  auto use = [&](int surface) {
    GlProgram& p = SceneProgram(surface);
    if (&p == in_use) return;
    in_use = &p;
    p.Use();
    SetSceneUniforms(p, v, with_shadows, with_fog);
  };
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, bone_texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, pattern_texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_texture);
  glActiveTexture(GL_TEXTURE0);
  // Meshes wind counter-clockwise around their outward normals in a left-handed world, which
  // is clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  DrawBatches(pass.opaque, counted, use);
  if (!pass.skinned.empty()) {
    skinned_program->Use();
    SetSceneUniforms(*skinned_program, v, with_shadows, with_fog);
    in_use = skinned_program.get();
    DrawBatches(pass.skinned, counted);
  }
  if (cam.clear_sky) {
    DrawSky(v, with_fog, counted);
    in_use = nullptr;
  }
  if (!pass.translucent.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(pass.translucent, counted, use);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// The sky behind what the opaque batches drew: at the far plane, depth-tested, so that only
// the pixels nothing covers run its shader (on software GL the ground hides most of it).
void Renderer::Impl::DrawSky(const ViewSetup& v, bool with_fog, RenderPass counted) {
  const Sun& sun = now.sun;
  GlProgram& sky_program = SkyProgram();
  sky_program.Use();
  sky_program.Set("u_inverse_view_projection", glm::inverse(v.view_projection));
  sky_program.Set("u_zenith", sun.zenith);
  sky_program.Set("u_horizon", sun.horizon);
  sky_program.Set("u_ground", sun.ground);
  sky_program.Set("u_sun_direction", sun.towards);
  sky_program.Set("u_sun_color", sun.color);
  sky_program.Set("u_sun_size", sun.sun_size);
  sky_program.Set("u_clouds", with_fog ? sun.cloud_cover : 0.0f);
  sky_program.Set("u_cloud_color", sun.cloud_color);
  sky_program.Set("u_time", time);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, pattern_texture);
  glBindVertexArray(empty_vao);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  ++stats.draw_calls;
  ++stats.pass(counted).draws;
  ++stats.pass(counted).triangles;
}

void Renderer::Impl::SetSceneUniforms(GlProgram& p, const ViewSetup& v, bool with_shadows,
                                      bool with_fog) {
  const Sun& sun = now.sun;
  p.Set("u_view_projection", v.view_projection);
  p.Set("u_light_matrix", now.light_matrix);
  p.Set("u_sun_direction", sun.towards);
  p.Set("u_sun_color", sun.color);
  p.Set("u_ambient_sky", sun.ambient_sky);
  p.Set("u_ambient_ground", sun.ambient_ground);
  p.Set("u_camera_position", v.position);
  p.Set("u_fog_color", sun.horizon);
  p.Set("u_fog_density", with_fog ? sun.fog_density : 0.0f);
  // A short view ends in fog, so that its far edge is never seen cut off.
  p.Set("u_fog_end", with_fog ? quality.draw_distance : 0.0f);
  p.Set("u_sky_zenith", sun.zenith);
  p.Set("u_time", time);
  p.Set("u_shadow_strength", sun.shadow_strength);
  p.Set("u_shadow_texel", 1.0f / shadow_size);
  p.Set("u_use_shadows", with_shadows ? 1 : 0);
}

// Step 2: the minimap camera draws into the minimap texture (no shadows, no fog).
void Renderer::Impl::DrawMinimap() {
  now.minimap_info.overlay = now.overlay;
  if (now.minimap_camera == nullptr || now.overlay_layout == nullptr) return;
  map_picture.shown = frame;
  now.minimap_info.has_texture = true;
  if (now.keep_map) {
    stats.pass(RenderPass::kMinimap).pixels = 0;
  } else {
    minimap_target.Ensure(now.minimap_pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, minimap_target.fbo);
    BeginPixelCount(RenderPass::kMinimap);
    DrawView(now.minimap_view, now.minimap_pass, false, false, RenderPass::kMinimap);
    EndPixelCount();
    map_picture = {now.minimap_camera, now.minimap_view.view_projection, now.minimap_pixels, frame,
                   frame};
  }
  now.minimap_info.view_projection = map_picture.view_projection;
}

// The minimap texture still shows this frame's map: drawn at most map_frames - 1 frames ago,
// shown in every frame since, by the same camera at the same size, from a view that differs
// from this one by less than a texel anywhere on the map.
bool Renderer::Impl::KeepMapPicture() const {
  const MapPicture& p = map_picture;
  if (quality.map_frames <= 1 || p.shown + 1 != frame ||
      frame - p.drawn >= static_cast<uint64_t>(quality.map_frames) ||
      p.camera.get() != now.minimap_camera || p.pixels != now.minimap_pixels) {
    return false;
  }
  // Where the corners of this frame's map lie in the picture, in texels.
  const glm::mat4 to_picture = p.view_projection * glm::inverse(now.minimap_view.view_projection);
  for (const glm::vec2 corner :
       {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    const glm::vec4 at = to_picture * glm::vec4(corner, 0.0f, 1.0f);
    if (at.w <= 1e-6f) return false;
    const glm::vec2 moved = (glm::vec2(at) / at.w - corner) * 0.5f * glm::vec2(p.pixels);
    if (std::abs(moved.x) >= 1.0f || std::abs(moved.y) >= 1.0f) return false;
  }
  return true;
}

// Step 3: the sun's shadow map, around the main camera's view.
void Renderer::Impl::DrawShadowMap() {
  if (!now.shadows) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glViewport(0, 0, shadow_size, shadow_size);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces cast (thin and open meshes too), pushed back a little against acne.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  shadow_program->Use();
  shadow_program->Set("u_light_matrix", now.light_matrix);
  BeginPixelCount(RenderPass::kShadow);
  DrawBatches(now.shadow_pass.opaque, RenderPass::kShadow);
  if (!now.shadow_pass.skinned.empty()) {
    skinned_shadow_program->Use();
    skinned_shadow_program->Set("u_light_matrix", now.light_matrix);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, bone_texture);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(now.shadow_pass.skinned, RenderPass::kShadow);
  }
  EndPixelCount();
  for (const Batch& b : now.shadow_pass.opaque) stats.shadow_casters += b.count;
  for (const Batch& b : now.shadow_pass.skinned) stats.shadow_casters += b.count;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Step 4: every screen camera, in order of depth, into its viewport.
void Renderer::Impl::DrawCameras() {
  if (now.scaled) scene_target.Ensure(now.view_target);
  glBindFramebuffer(GL_FRAMEBUFFER, now.scaled ? scene_target.fbo : 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, now.view_target.x, now.view_target.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginPixelCount(RenderPass::kScene);
  for (size_t i = 0; i < now.views.size(); ++i) {
    DrawView(now.views[i], now.passes[i], now.shadows, true, RenderPass::kScene);
  }
  EndPixelCount();
  glDisable(GL_SCISSOR_TEST);
  if (now.scaled) {
    // Stretched over the whole screen; the interface then draws at full resolution.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, now.view_target.x, now.view_target.y, 0, 0, screen.x, screen.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

// Step 5: the interface, the ads and the notice, in one draw call.
void Renderer::Impl::DrawInterface(const RenderFrame& request) {
  UiFrame ui;
  ui.layout = &layout;
  ui.minimap_layout = &minimap_layout;
  if (request.interface != nullptr) {
    ui.layers.assign(request.interface->layers().begin(), request.interface->layers().end());
  }
  ui.time = request.time;
  ui.minimap = now.minimap_info;
  const std::vector<UiVertex>& vertices = painter.Paint(ui);
  stats.ui_vertices = static_cast<int>(vertices.size());
  PassStats& ui_stats = stats.pass(RenderPass::kInterface);
  ui_stats.pixels = static_cast<int64_t>(painter.PixelsDrawn(screen));
  stats.hud_pixels = static_cast<int64_t>(painter.HudPixelsDrawn(screen));
  if (vertices.empty()) return;
  ++ui_stats.draws;
  ui_stats.triangles = vertices.size() / 3;
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_program->Use();
  ui_program->Set("u_screen", glm::vec2(screen));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, ui.minimap.has_texture ? minimap_target.texture : white_texture);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_vao);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
  const size_t ui_bytes = vertices.size() * sizeof(UiVertex);
  if (ui_bytes > ui_capacity) ui_capacity = ui_bytes * 3 / 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ui_bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats.draw_calls;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Step 6: the frame's capture requests, after everything has been drawn.
void Renderer::Impl::FulfilCaptures(Scene* scene,
                                    const std::function<bool(CapturedImage*)>& read_screen) {
  if (scene == nullptr) return;
  // The system is looked up but not created, so a scene that has none costs nothing here. The
  // screen read includes the interface.
  if (ScreenCaptures* captures = scene->FindSystem<ScreenCaptures>()) {
    captures->Fulfil(read_screen);
  }
}

}  // namespace engine
