// The renderer's shader bodies (GLSL shared by OpenGL 3.3 core and OpenGL ES 3.0; the version
// line is added at run time, see gl_program.h).
#pragma once

namespace engine::shaders {

// --- Scene: instanced meshes, sun with shadow map, hemisphere ambient, patterns, fog ---------
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;  // pattern layer (-1: none), scale, strength, specular
layout(location = 9) in vec4 i_extra;   // emission, receives shadows
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_local_normal;
out vec4 v_color;
out vec4 v_params;
out vec4 v_extra;
out vec4 v_light;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  // The inverse transpose of a rotation times a scale: divide by the squared axis lengths.
  mat3 m = mat3(model);
  vec3 axis_squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(axis_squared, vec3(1e-8)));
  v_local = a_position;
  v_local_normal = a_normal;
  v_color = i_color;
  v_params = i_params;
  v_extra = i_extra;
  v_light = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

// The pattern is sampled along three axes in the mesh's own space, so it moves with the object;
// the cubed normal weights sum to 1. At strength 1 a sample of 0 scales the colour by 0.45 and a
// sample of 1 by 1.55. Points outside the shadow map count as lit, and the bias keeps a surface
// from shadowing itself. Emission replaces the lit colour before fog is applied, so glowing
// objects still fade with distance. Density 0 gives no fog; density 0.01 at distance 100 gives 1 -
// exp(-1), about 0.63.
inline constexpr const char* kSceneFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec4 v_color;
in vec4 v_params;
in vec4 v_extra;
in vec4 v_light;
uniform highp sampler2DArray u_patterns;
uniform highp sampler2DShadow u_shadow_map;
uniform vec3 u_sun_direction;  // towards the sun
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

void main() {
  vec3 n = normalize(v_normal);
  vec3 albedo = v_color.rgb;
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
  vec3 color = albedo * (ambient + u_sun_color * ndl * sun) + u_sun_color * spec * 0.6;
  color = mix(color, v_color.rgb, clamp(v_extra.x, 0.0, 1.0));
  float fog = 1.0 - exp(-u_fog_density * length(u_camera_position - v_world));
  color = mix(color, u_fog_color, clamp(fog, 0.0, 1.0));
  o_color = vec4(color, v_color.a);
}
)";

// --- Shadow map: depth only ------------------------------------------------------------------
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_light_matrix;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_light_matrix * model * vec4(a_position, 1.0);
}
)";

// The shadow test in kSceneFragment needs only depth, which comes from the position kShadowVertex
// outputs, so the colour here is a constant that carries nothing. The stage still has to exist,
// because OpenGL ES 3.0 does not link a program without a fragment shader.
inline constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// --- Sky: a full-screen triangle with the gradient and the sun -------------------------------
inline constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform float u_sun_size;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 near_point = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
  vec3 color;
  if (dir.y >= 0.0) {
    color = mix(u_horizon, u_zenith, pow(dir.y, 0.55));
  } else {
    color = mix(u_horizon, u_ground, pow(min(-dir.y * 4.0, 1.0), 0.6));
  }
  float d = max(dot(dir, u_sun_direction), 0.0);
  if (u_sun_size > 0.0) {
    color += u_sun_color * (smoothstep(0.9994 - 0.0004 * u_sun_size, 0.9997, d) * 1.5 +
                            pow(d, 12.0) * 0.22);
  }
  o_color = vec4(color, 1.0);
}
)";

// --- Interface: shapes, distance-field icons and text, the minimap texture -----------------
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_extra;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_extra;
void main() {
  v_local = a_local;
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  v_extra = a_extra;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// v_shape.x picks the kind: below 0.5 a plain shape, below 1.5 a distance-field glyph, otherwise a
// texture cut to the shape. ShapeAlpha computes the signed distance to a rounded rectangle,
// negative inside. A v_shape.z above 0 keeps just a border: with 2, a point at d = -1 stays opaque
// and one at d = -5 vanishes. The glyph edge follows fwidth to stay equally sharp at any scale;
// its 0.004 floor keeps the smoothstep limits apart where the field is flat. Radial fill starts at
// +y and turns towards +x, so the -x side lies at 0.75.
inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_extra;
uniform sampler2D u_atlas;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;

float FillMask() {
  int method = int(v_shape.w + 0.5);
  float amount = v_extra.z;
  if (method == 1) return v_local.x <= amount ? 1.0 : 0.0;
  if (method == 2) return v_local.y <= amount ? 1.0 : 0.0;
  if (method == 3) {
    vec2 d = v_local - 0.5;
    float a = atan(d.x, d.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    return a <= amount ? 1.0 : 0.0;
  }
  return 1.0;
}

float ShapeAlpha() {
  vec2 half_size = v_extra.xy;
  vec2 p = (v_local - 0.5) * 2.0 * half_size;
  float r = v_shape.y;
  vec2 q = abs(p) - half_size + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float a = clamp(0.5 - d, 0.0, 1.0);
  if (v_shape.z > 0.0) a *= clamp(0.5 + d + v_shape.z, 0.0, 1.0);
  return a;
}

void main() {
  vec4 c = v_color;
  if (v_shape.x < 0.5) {
    c.a *= ShapeAlpha();
  } else if (v_shape.x < 1.5) {
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    c.rgb *= texture(u_texture, v_uv).rgb;
    c.a *= ShapeAlpha();
  }
  c.a *= FillMask();
  if (c.a <= 0.002) discard;
  o_color = c;
}
)";

}  // namespace engine::shaders
