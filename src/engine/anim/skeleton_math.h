// The arithmetic of skeletal animation: blending joint rotations between two poses, and
// bending a two-bone limb (hip, knee, foot) so that its end reaches a target.
//
// Poses are joint rotations relative to each joint's parent (its local rotation), one per
// joint, in the same order in every pose of a skeleton. The limb solver works on positions in
// any one space (the world, or a model's own) and answers rotations in that same space.
#pragma once

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// out[i] = the rotation `weight` of the way from from[i] to to[i] (shortest arc); weight is
// clamped to 0..1. All three spans have the same length (out may be either input).
void BlendPoses(std::span<const glm::quat> from, std::span<const glm::quat> to, float weight,
                std::span<glm::quat> out);

// How to turn a two-bone limb so its end meets a target.
struct TwoBoneIkSolution {
  // Turn the upper bone (at the root joint) by `root_turn`, and the lower bone (at the middle
  // joint) by `middle_turn`, both about their joints and in the space of the positions. The
  // middle joint's total turn is root_turn * middle_turn (its own turn, then carried by the
  // root's).
  glm::quat root_turn{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat middle_turn{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 end{0.0f};   // where the end lands
  bool reached = false;  // false: the target was out of reach and the limb points at it
};

// Bends the limb root -> middle -> end so its end lands on `target`, keeping both bones'
// lengths and the plane the limb bends in. A target farther than the limb reaches (or nearer
// than it folds) is clamped: the limb stretches (or folds) towards it as far as it goes.
// `bend_axis` is the axis the limb bends about when it is straight and so has no plane of its
// own: the middle joint then moves towards cross(bend_axis, end - root) (a leg whose knee
// points forward, +z, with the foot below: -x).
TwoBoneIkSolution SolveTwoBoneIk(glm::vec3 root, glm::vec3 middle, glm::vec3 end, glm::vec3 target,
                                 glm::vec3 bend_axis);

}  // namespace engine
