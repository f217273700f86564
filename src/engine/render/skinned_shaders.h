// The shaders of skinned meshes (creatures): the scene's lighting, shadows and fog (kLighting
// of shaders.h, put in front of the fragment shader), with each vertex bent by up to four joints
// whose matrices the renderer writes into a texture every frame, and the mesh's own painted colours
// and markings (stripes or spots) drawn per pixel. Same GLSL subset as shaders.h.
#pragma once

namespace engine::shaders {

// Joint matrices: four texels of a floating-point texture each, kBoneTextureWidth texels a row;
// the instance's i_extra.z is the index of its first joint's first texel.
inline constexpr int kBoneTextureWidth = 1024;

// Put in front of both skinned vertex shaders, after kMeshInputs (shaders.h): the joints'
// inputs and their blend.
inline constexpr const char* kSkinning = R"(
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

// After kSkinning and kSurfaceVertex (shaders.h).
inline constexpr const char* kSkinnedVertex = R"(
layout(location = 12) in vec4 a_paint;    // rgb colour, a: where markings show
layout(location = 13) in vec4 a_marking;  // rgb markings' colour, a: their kind
out vec4 v_paint;
out vec4 v_marking;
void main() {
  mat4 skin = SkinMatrix();
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * (skin * vec4(a_position, 1.0));
  PassOn(world, mat3(model) * mat3(skin), a_position, a_normal, a_uv, i_color, i_params, i_extra);
  v_paint = a_paint;
  v_marking = a_marking;
}
)";

// After kLighting (shaders.h).
inline constexpr const char* kSkinnedFragment = R"(
in vec4 v_paint;
in vec4 v_marking;
layout(location = 0) out vec4 o_color;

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
  vec3 to_eye = normalize(u_camera_position - v_world);
  // A rim of sky light on the edges facing away, so a creature stands out of the grass.
  float rim = pow(1.0 - max(dot(n, to_eye), 0.0), 3.0) * 0.25;
  vec3 color = Emitting(Lit(albedo, n, to_eye) + u_ambient_sky * rim);
  o_color = vec4(Fogged(color), v_color.a);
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
