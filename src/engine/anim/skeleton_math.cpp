#include "engine/anim/skeleton_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float AngleBetween(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la < 1e-8f || lb < 1e-8f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// The turn that takes direction `from` onto direction `to` (either may be unnormalised).
glm::quat TurnBetween(glm::vec3 from, glm::vec3 to) {
  const float lf = glm::length(from);
  const float lt = glm::length(to);
  if (lf < 1e-8f || lt < 1e-8f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  from /= lf;
  to /= lt;
  const float c = glm::dot(from, to);
  if (c > 0.999999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (c < -0.999999f) {
    // Half a turn about any axis square to `from`.
    glm::vec3 axis = glm::cross(from, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(from, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(from, to)));
}

}  // namespace

void BlendPoses(std::span<const glm::quat> from, std::span<const glm::quat> to, float weight,
                std::span<glm::quat> out) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  const size_t n = std::min({from.size(), to.size(), out.size()});
  for (size_t i = 0; i < n; ++i) {
    glm::quat b = to[i];
    // The shorter way round: q and -q are the same rotation.
    if (glm::dot(from[i], b) < 0.0f) b = -b;
    out[i] = glm::normalize(glm::slerp(from[i], b, w));
  }
}

TwoBoneIkSolution SolveTwoBoneIk(glm::vec3 root, glm::vec3 middle, glm::vec3 end, glm::vec3 target,
                                 glm::vec3 bend_axis) {
  TwoBoneIkSolution s;
  const float upper = glm::length(middle - root);
  const float lower = glm::length(end - middle);
  s.end = end;
  if (upper < 1e-6f || lower < 1e-6f) return s;
  // How far the root may be from the end: a hair short of straight or of folded flat, so the
  // angles stay defined.
  constexpr float kSlack = 1e-4f;
  const float longest = (upper + lower) * (1.0f - kSlack);
  const float shortest = std::abs(upper - lower) + (upper + lower) * kSlack;
  const float wanted = glm::length(target - root);
  const float reach = std::clamp(wanted, shortest, longest);
  s.reached = wanted >= shortest && wanted <= longest;

  // The plane the limb bends in: its own, or the given axis when it is straight.
  glm::vec3 axis = glm::cross(end - root, middle - root);
  if (glm::length(axis) < 1e-6f * upper * lower) axis = bend_axis;
  if (glm::length(axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
  axis = glm::normalize(axis);

  // The angles at the root and at the middle joint now, and those that give `reach` (law of
  // cosines).
  const float root_now = AngleBetween(end - root, middle - root);
  const float middle_now = AngleBetween(root - middle, end - middle);
  const float root_wanted = std::acos(std::clamp(
      (upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f));
  const float middle_wanted = std::acos(std::clamp(
      (upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower), -1.0f, 1.0f));

  // Opening the angle at a joint turns the bone beyond it away from the bone before it, about
  // the limb's bend axis: cross(end - root, middle - root) turns the upper bone away from the
  // line to the end, and (being also cross(root - middle, end - middle)) the lower bone away
  // from the upper one.
  const glm::quat open_root = glm::angleAxis(root_wanted - root_now, axis);
  const glm::quat open_middle = glm::angleAxis(middle_wanted - middle_now, axis);
  const glm::vec3 bent_middle = root + open_root * (middle - root);
  const glm::vec3 bent_end = bent_middle + open_root * open_middle * (end - middle);
  // Then the whole limb swings about the root onto the target's line.
  const glm::quat aim = TurnBetween(bent_end - root, target - root);
  s.root_turn = glm::normalize(aim * open_root);
  s.middle_turn = open_middle;
  const glm::vec3 new_middle = root + s.root_turn * (middle - root);
  s.end = new_middle + s.root_turn * s.middle_turn * (end - middle);
  return s;
}

}  // namespace engine
