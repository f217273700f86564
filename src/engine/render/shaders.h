// The renderer's shader bodies (GLSL shared by OpenGL 3.3 core and OpenGL ES 3.0; the version
// line is added at run time, see gl_program.h).
#pragma once

namespace engine::shaders {

// --- Scene: instanced meshes, sun with shadow map, hemisphere ambient, patterns, fog ---------
// Compiled once per kind of surface (SURFACE): 0 an object, triplanar patterns in its own
// space; 1 the ground, its materials by slope, in patches and by the mesh's shore weight
// (a_uv.x); 2 water, rippling with time and mirroring the sky. LOW_DETAIL is the low quality
// level: the ground and the water then read one texture a pixel, the sky its clouds once.
// Each variant is its own program (rather than a branch) because software GL runs both sides
// of a branch that differs between neighbouring pixels.
// --- A mesh's vertex and its instance's data, as the renderer binds them: in front of every
// vertex shader of meshes but the plain shadow one (a skinned instance's i_extra.z is its first
// joint's texel, see skinned_shaders.h).
inline constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;  // pattern layer (-1: none), scale, strength, specular
layout(location = 9) in vec4 i_extra;   // emission, receives shadows, surface kind, sway
)";

// --- The vertex stage's outputs, shared by the scene's and the skinned meshes' vertex shaders
// (the renderer puts it in front of both; kLighting reads them).
inline constexpr const char* kSurfaceVertex = R"(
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
// A vertex at `world` whose mesh-to-world transform is `m` (rotation and scale), from the
// mesh's `position`, `normal` and `uv`, with its instance's colour, params and extra.
void PassOn(vec4 world, mat3 m, vec3 position, vec3 normal, vec2 uv, vec4 color, vec4 params,
            vec4 extra) {
  v_world = world.xyz;
  // The inverse transpose of a rotation times a scale: divide by the squared axis lengths.
  vec3 axis_squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (normal / max(axis_squared, vec3(1e-8)));
  // Patterns are laid in the mesh's own space (a creature's in the pose it was modelled in).
  v_local = position;
  v_local_normal = normal;
  v_uv = uv;
  v_color = color;
  v_params = params;
  v_extra = extra;
  v_light = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

// After kMeshInputs and kSurfaceVertex.
inline constexpr const char* kSceneVertex = R"(
uniform float u_time;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Plants sway in the wind: the higher a vertex stands in its mesh, the more it moves.
#if SURFACE == 0
  if (i_extra.w > 0.0) {
    float phase = u_time * 1.7 + world.x * 0.21 + world.z * 0.17;
    float bend = i_extra.w * max(a_position.y, 0.0);
    world.xz += bend * vec2(sin(phase), cos(phase * 0.8)) * 0.5;
  }
#endif
  PassOn(world, mat3(model), a_position, a_normal, a_uv, i_color, i_params, i_extra);
}
)";

// --- Lighting: what the scene's and the skinned meshes' fragment shaders share ------------
// The renderer puts it in front of both: their inputs from the vertex stage, the sun
// with its shadow map, the hemisphere ambient, the sun's glint, the triplanar patterns
// and the fog, so a change here reaches the ground, the models and the creatures alike.
inline constexpr const char* kLighting = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;  // pattern layer (-1: none), scale, strength, specular
in vec4 v_extra;   // emission, receives shadows, surface kind (or first joint), sway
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
uniform float u_fog_end;  // everything is fog by here (0: no end)
uniform float u_shadow_strength;
uniform float u_shadow_texel;
uniform int u_use_shadows;

// The pattern `layer` laid on the mesh in its own space, from the three axes' planes.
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

// `albedo` lit by the sun (shadowed where the instance receives shadows), the sky and the
// ground's ambient, with a highlight of strength v_params.w; emission (v_extra.x) leads
// towards the instance's own colour.
vec3 Lit(vec3 albedo, vec3 n, vec3 to_eye) {
  float ndl = max(dot(n, u_sun_direction), 0.0);
  float sun = 1.0;
  if (u_use_shadows == 1 && v_extra.y > 0.5 && ndl > 0.0) {
    sun = mix(1.0, SunVisibility(), u_shadow_strength);
  }
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  vec3 h = normalize(u_sun_direction + to_eye);
  float shine = pow(max(dot(n, h), 0.0), 32.0) * v_params.w * sun * (ndl > 0.0 ? 1.0 : 0.0);
  return albedo * (ambient + u_sun_color * ndl * sun) + u_sun_color * shine * 0.6;
}

vec3 Emitting(vec3 color) {
  return mix(color, v_color.rgb, clamp(v_extra.x, 0.0, 1.0));
}

// `color` veiled by the fog at this fragment's distance; a short view ends wholly in fog.
vec3 Fogged(vec3 color) {
  float d = length(u_camera_position - v_world);
  float fog = 1.0 - exp(-u_fog_density * d);
  if (u_fog_end > 0.0) fog = max(fog, smoothstep(u_fog_end * 0.7, u_fog_end, d));
  return mix(color, u_fog_color, clamp(fog, 0.0, 1.0));
}
)";

// After kLighting.
inline constexpr const char* kSceneFragment = R"(
uniform vec3 u_sky_zenith;
uniform float u_time;
layout(location = 0) out vec4 o_color;

// The ground: grass on the flats (the instance colour), earth in patches and on the
// steepening slopes, rock on the steep ones, sand along the shores. The broad mottling is one
// read; medium and high add the grass's fine blades and the rock's cracks.
#if SURFACE == 1
vec3 GroundAlbedo(vec3 n) {
  vec2 p = v_world.xz;
  float broad = texture(u_patterns, vec3(p * 0.021, 0.0)).r;
  const vec3 earth = vec3(0.45, 0.39, 0.29);
  const vec3 rock = vec3(0.50, 0.48, 0.45);
  const vec3 sand = vec3(0.80, 0.72, 0.52);
  float steep = 1.0 - n.y;
  float earth_w = clamp(smoothstep(0.12, 0.24, steep) + smoothstep(0.68, 0.82, broad), 0.0, 1.0);
  float rock_w = smoothstep(0.28, 0.42, steep);
  float sand_w = smoothstep(0.35, 0.75, v_uv.x);
  vec3 grass = v_color.rgb * (0.78 + 0.44 * broad);
#if LOW_DETAIL
  float fine = 0.5;
  float cracks = broad;
#else
  float fine = texture(u_patterns, vec3(p * 0.37, 1.0)).r;
  vec2 side = abs(n.x) > abs(n.z) ? v_world.zy : v_world.xy;
  float cracks = texture(u_patterns, vec3((steep > 0.2 ? side : p) * 0.09, 2.0)).r;
  grass *= 0.7 + 0.6 * fine;
#endif
  vec3 c = mix(grass, earth * (0.8 + 0.4 * broad) * (0.85 + 0.3 * fine), earth_w);
  c = mix(c, rock * (0.6 + 0.8 * cracks), rock_w);
  c = mix(c, sand * (0.9 + 0.2 * broad), sand_w * (1.0 - rock_w));
  return c;
}
#endif

#if SURFACE == 2
// Water: ripples that drift with time bend the normal; the surface mirrors the sky more the
// flatter it is seen, and the sun glints on it.
vec4 WaterColor(vec3 to_eye) {
  vec2 p = v_world.xz;
  float t = u_time;
  float r1 = texture(u_patterns, vec3(p * 0.05 + vec2(t * 0.021, t * 0.013), 0.0)).r;
#if LOW_DETAIL
  float r2 = 0.5;
#else
  float r2 = texture(u_patterns, vec3(p * 0.13 - vec2(t * 0.034, -t * 0.027), 0.0)).r;
#endif
  vec2 tilt = vec2(r1 - 0.5, r2 - 0.5 + 0.4 * sin(p.x * 0.35 + t * 1.3) * 0.25) * 0.55;
  vec3 n = normalize(vec3(tilt.x, 1.0, tilt.y));
  vec3 r = reflect(-to_eye, n);
  vec3 sky = mix(u_fog_color, u_sky_zenith, clamp(r.y * 1.6, 0.0, 1.0));
  float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(n, to_eye), 0.0), 4.0);
  vec3 deep = v_color.rgb * (u_ambient_sky * 0.9 + u_sun_color * 0.35);
  vec3 c = mix(deep, sky, fresnel);
  float glint = pow(max(dot(r, u_sun_direction), 0.0), 180.0);
  c += u_sun_color * glint * 1.6;
  return vec4(c, mix(v_color.a, 1.0, fresnel * 0.6));
}
#endif

void main() {
  vec3 n = normalize(v_normal);
  vec3 to_eye = normalize(u_camera_position - v_world);
  vec3 color;
  float alpha = v_color.a;
#if SURFACE == 2
  vec4 w = WaterColor(to_eye);
  color = w.rgb;
  alpha = w.a;
#else
#if SURFACE == 1
  vec3 albedo = GroundAlbedo(n);
#else
  vec3 albedo = v_color.rgb;
  if (v_params.x >= 0.0) {
    float t = PatternValue(v_params.x);
    albedo *= mix(1.0, 0.45 + 1.1 * t, v_params.z);
  }
#endif
  color = Emitting(Lit(albedo, n, to_eye));
#endif
  o_color = vec4(Fogged(color), alpha);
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
// It lies on the far plane (depth 1), drawn after the opaque meshes where the depth buffer is
// still clear.
inline constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform highp sampler2DArray u_patterns;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_cloud_color;
uniform float u_sun_size;
uniform float u_clouds;  // share of the sky the clouds cover, 0..1
uniform float u_time;
layout(location = 0) out vec4 o_color;

// Far hills along the horizon: a ridge line by bearing, from a few waves.
float RidgeHeight(vec3 dir) {
  float a = atan(dir.z, dir.x);
  return 0.035 + 0.022 * sin(a * 3.0 + 1.3) + 0.014 * sin(a * 7.0 + 0.4) +
         0.008 * sin(a * 17.0 + 2.1);
}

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
  // Clouds on a flat layer overhead, drifting; thinner towards the horizon.
  if (u_clouds > 0.0 && dir.y > 0.01) {
    vec2 p = dir.xz / (dir.y + 0.12) * 0.22 + vec2(u_time * 0.004, u_time * 0.0017);
    float c = texture(u_patterns, vec3(p, 0.0)).r;
#if !LOW_DETAIL
    c = c * 0.65 + 0.35 * texture(u_patterns, vec3(p * 2.7, 0.0)).r;
#endif
    float cover = smoothstep(0.62 - 0.3 * u_clouds, 0.8 - 0.2 * u_clouds, c) *
                  smoothstep(0.01, 0.2, dir.y);
    vec3 lit = u_cloud_color * (0.82 + 0.3 * c) + u_sun_color * pow(d, 6.0) * 0.25;
    color = mix(color, lit, cover * 0.9);
  }
  // The far hills, hazy with distance.
  float ridge = RidgeHeight(dir);
  if (dir.y < ridge) {
    float depth = clamp((ridge - dir.y) / 0.05, 0.0, 1.0);
    vec3 hills = mix(u_horizon * 0.86, u_ground, 0.25) * (0.96 - 0.1 * depth);
    color = mix(color, hills, 0.75);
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
out vec2 v_fill_edge;
void main() {
  v_local = a_local;
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  v_extra = a_extra;
  // A radial fill's edge, the direction its sweep ends in (clockwise from straight up), so
  // that each pixel compares directions instead of taking an angle.
  float turn = a_extra.z * 6.2831853;
  v_fill_edge = vec2(sin(turn), cos(turn));
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_extra;
in vec2 v_fill_edge;
uniform sampler2D u_atlas;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;

float FillMask() {
  int method = int(v_shape.w + 0.5);
  float amount = v_extra.z;
  if (method == 1) return v_local.x <= amount ? 1.0 : 0.0;
  if (method == 2) return v_local.y <= amount ? 1.0 : 0.0;
  if (method == 3) {
    // Swept clockwise from straight up by `amount` of a turn: the pixel's direction d lies
    // within the sweep when it is on the right half and not past the edge (for a sweep of at
    // most half a turn), or on the right half or not past the edge (for more).
    vec2 d = v_local - 0.5;
    bool right = d.x > 0.0 || (d.x == 0.0 && d.y >= 0.0);
    bool before_edge = d.x * v_fill_edge.y - d.y * v_fill_edge.x <= 0.0;
    if (amount >= 1.0) return 1.0;
    bool inside = amount <= 0.5 ? right && before_edge : right || before_edge;
    return inside ? 1.0 : 0.0;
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
