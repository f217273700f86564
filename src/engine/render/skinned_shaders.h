// The shaders of skinned meshes (creatures): the scene's lighting, shadows and fog as in
// shaders.h, with each vertex bent by up to four joints whose matrices the renderer writes
// into a texture every frame, and the mesh's own painted colours and markings (stripes or
// spots) drawn per pixel. Same GLSL subset as shaders.h.
#pragma once

namespace engine::shaders {

// Joint matrices: four texels of a floating-point texture each, kBoneTextureWidth texels a row;
// the instance's i_extra.z is the index of its first joint's first texel.
inline constexpr int kBoneTextureWidth = 1024;

// Put in front of both skinned vertex shaders: the mesh's and the instance's inputs, and the
// joints' blend.
inline constexpr const char* kSkinning = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 9) in vec4 i_extra;
layout(location = 10) in vec4 a_joints;
layout(location = 11) in vec4 a_weights;
uniform highp sampler2D u_bones;
mat4 Bone(float joint) {
  int first = int(i_extra.z + 0.5) + int(joint + 0.5) * 4;
  ivec2 at = ivec2(first % 1024, first / 1024);
  return mat4(texelFetch(u_bones, at, 0), texelFetch(u_bones, at + ivec2(1, 0), 0),
              texelFetch(u_bones, at + ivec2(2, 0), 0), texelFetch(u_bones, at + ivec2(3, 0), 0));
}
mat4 SkinMatrix() {
  mat4 m = Bone(a_joints.x) * a_weights.x;
  if (a_weights.y > 0.0) m += Bone(a_joints.y) * a_weights.y;
  if (a_weights.z > 0.0) m += Bone(a_joints.z) * a_weights.z;
  if (a_weights.w > 0.0) m += Bone(a_joints.w) * a_weights.w;
  return m;
}
)";

// After kSkinning.
inline constexpr const char* kSkinnedVertex = R"(
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;
layout(location = 12) in vec4 a_paint;    // rgb colour, a: where markings show
layout(location = 13) in vec4 a_marking;  // rgb markings' colour, a: their kind
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_local_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec4 v_extra;
out vec4 v_light;
out vec4 v_paint;
out vec4 v_marking;
void main() {
  mat4 skin = SkinMatrix();
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * (skin * vec4(a_position, 1.0));
  v_world = world.xyz;
  mat3 m = mat3(model) * mat3(skin);
  vec3 axis_squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(axis_squared, vec3(1e-8)));
  // The pattern stays on the skin: it is laid in the pose the mesh was modelled in.
  v_local = a_position;
  v_local_normal = a_normal;
  v_uv = a_uv;
  v_color = i_color;
  v_params = i_params;
  v_extra = i_extra;
  v_paint = a_paint;
  v_marking = a_marking;
  v_light = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kSkinnedFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
in vec4 v_extra;
in vec4 v_light;
in vec4 v_paint;
in vec4 v_marking;
uniform highp sampler2DArray u_patterns;
uniform highp sampler2DShadow u_shadow_map;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_camera_position;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
uniform int u_use_shadows;
layout(location = 0) out vec4 o_color;

float PatternValue(float layer) {
  vec3 w = abs(normalize(v_local_normal));
  w = w * w * w;
  w /= (w.x + w.y + w.z);
  vec3 p = v_local * v_params.y;
  float a = texture(u_patterns, vec3(p.zy, layer)).r;
  float b = texture(u_patterns, vec3(p.xz, layer)).r;
  float c = texture(u_patterns, vec3(p.xy, layer)).r;
  return a * w.x + b * w.y + c * w.z;
}

float SunVisibility() {
  vec3 s = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float bias = 0.0012;
  float sum = 0.0;
  sum += texture(u_shadow_map, vec3(s.xy + vec2(-0.5, -0.5) * u_shadow_texel, s.z - bias));
  sum += texture(u_shadow_map, vec3(s.xy + vec2(0.5, -0.5) * u_shadow_texel, s.z - bias));
  sum += texture(u_shadow_map, vec3(s.xy + vec2(-0.5, 0.5) * u_shadow_texel, s.z - bias));
  sum += texture(u_shadow_map, vec3(s.xy + vec2(0.5, 0.5) * u_shadow_texel, s.z - bias));
  return sum * 0.25;
}

float Hash(vec2 cell) {
  return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
}

// How much of the markings' colour shows here: soft-edged wavy bands, or round spots of
// varying size, one a cell.
float Marking() {
  float kind = v_marking.a;
  if (kind < 0.25) return 0.0;
  if (kind < 0.75) {
    float s = sin(v_uv.x * 6.2831853 + 1.3 * sin(v_uv.y * 2.1 + v_uv.x));
    float edge = fwidth(s) + 0.08;
    return smoothstep(0.45 - edge, 0.45 + edge, s);
  }
  vec2 cell = floor(v_uv);
  vec2 centre = vec2(Hash(cell), Hash(cell + 17.0)) * 0.5 + 0.25;
  float size = 0.16 + 0.16 * Hash(cell + 31.0);
  float d = length(fract(v_uv) - centre);
  float edge = fwidth(d) + 0.02;
  return 1.0 - smoothstep(size - edge, size + edge, d);
}

void main() {
  vec3 n = normalize(v_normal);
  vec3 albedo = mix(v_paint.rgb, v_marking.rgb, Marking() * v_paint.a) * v_color.rgb;
  if (v_params.x >= 0.0) {
    float t = PatternValue(v_params.x);
    albedo *= mix(1.0, 0.45 + 1.1 * t, v_params.z);
  }
  float ndl = max(dot(n, u_sun_direction), 0.0);
  float sun = 1.0;
  if (u_use_shadows == 1 && v_extra.y > 0.5 && ndl > 0.0) {
    sun = mix(1.0, SunVisibility(), u_shadow_strength);
  }
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  vec3 to_eye = normalize(u_camera_position - v_world);
  vec3 h = normalize(u_sun_direction + to_eye);
  float spec = pow(max(dot(n, h), 0.0), 32.0) * v_params.w * sun * (ndl > 0.0 ? 1.0 : 0.0);
  // A rim of sky light on the edges facing away, so a creature stands out of the grass.
  float rim = pow(1.0 - max(dot(n, to_eye), 0.0), 3.0) * 0.25;
  vec3 color = albedo * (ambient + u_sun_color * ndl * sun) + u_sun_color * spec * 0.6 +
               u_ambient_sky * rim;
  color = mix(color, v_color.rgb, clamp(v_extra.x, 0.0, 1.0));
  float fog = 1.0 - exp(-u_fog_density * length(u_camera_position - v_world));
  color = mix(color, u_fog_color, clamp(fog, 0.0, 1.0));
  o_color = vec4(color, v_color.a);
}
)";

// After kSkinning.
inline constexpr const char* kSkinnedShadowVertex = R"(
uniform mat4 u_light_matrix;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_light_matrix * model * (SkinMatrix() * vec4(a_position, 1.0));
}
)";

}  // namespace engine::shaders
