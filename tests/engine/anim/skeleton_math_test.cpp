#include "engine/anim/skeleton_math.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Where the limb's joints land once the solution is applied to it.
struct Bent {
  glm::vec3 middle;
  glm::vec3 end;
};
Bent Apply(const TwoBoneIkSolution& s, glm::vec3 root, glm::vec3 middle, glm::vec3 end) {
  const glm::vec3 m = root + s.root_turn * (middle - root);
  return {m, m + s.root_turn * s.middle_turn * (end - middle)};
}

struct IkCase {
  const char* what;
  glm::vec3 root, middle, end, target;
  bool reachable;
};

// A leg: hip, knee ahead of it, foot below (bones of 1 and 1.2).
const glm::vec3 kHip{0.0f, 2.0f, 0.0f};
const glm::vec3 kKnee{0.0f, 1.0f, 0.3f};
const glm::vec3 kFoot{0.0f, -0.2f, 0.1f};

TEST(SolveTwoBoneIk, BendsOntoTargetsInReachAndClampsTheRest) {
  const glm::vec3 straight_knee{0.0f, 1.0f, 0.0f};
  const glm::vec3 straight_foot{0.0f, -0.2f, 0.0f};
  const IkCase cases[] = {
      {"a step up a slope", kHip, kKnee, kFoot, {0.0f, 0.4f, 0.3f}, true},
      {"a step down", kHip, kKnee, kFoot, {0.1f, 0.0f, 0.2f}, true},
      {"to the side", kHip, kKnee, kFoot, {0.6f, 0.5f, 0.0f}, true},
      {"from a straight leg", kHip, straight_knee, straight_foot, {0.0f, 0.6f, 0.4f}, true},
      {"folded close to the hip", kHip, kKnee, kFoot, {0.0f, 1.7f, 0.1f}, true},
      {"far below: out of reach", kHip, kKnee, kFoot, {0.0f, -3.0f, 0.5f}, false},
      {"nearer than it folds", kHip, kKnee, kFoot, {0.0f, 1.95f, 0.05f}, false},
  };
  for (const IkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TwoBoneIkSolution s = SolveTwoBoneIk(c.root, c.middle, c.end, c.target, {-1, 0, 0});
    const Bent bent = Apply(s, c.root, c.middle, c.end);
    EXPECT_EQ(s.reached, c.reachable);
    // The bones keep their lengths, and the answer says where the end went.
    EXPECT_NEAR(glm::length(bent.middle - c.root), glm::length(c.middle - c.root), 1e-4f);
    EXPECT_NEAR(glm::length(bent.end - bent.middle), glm::length(c.end - c.middle), 1e-4f);
    EXPECT_NEAR(glm::length(bent.end - s.end), 0.0f, 1e-4f);
    if (c.reachable) {
      EXPECT_NEAR(glm::length(bent.end - c.target), 0.0f, 2e-3f);
    } else {
      // As far towards the target as the limb goes, on the line from the root to it.
      const glm::vec3 toward = glm::normalize(c.target - c.root);
      EXPECT_GT(glm::dot(glm::normalize(bent.end - c.root), toward), 0.9999f);
      const float upper = glm::length(c.middle - c.root);
      const float lower = glm::length(c.end - c.middle);
      const float reach = glm::length(bent.end - c.root);
      EXPECT_TRUE(std::abs(reach - (upper + lower)) < 2e-3f ||
                  std::abs(reach - std::abs(upper - lower)) < 2e-3f)
          << reach;
    }
  }
}

TEST(SolveTwoBoneIk, KeepsTheKneeBendingTheWayItDid) {
  // The knee points forward (+z) before, and still does with the foot higher and nearer; a
  // straight leg bends its knee the way the bend axis says.
  const glm::vec3 straight_knee{0.0f, 1.0f, 0.0f};
  const glm::vec3 straight_foot{0.0f, -0.2f, 0.0f};
  const glm::vec3 target{0.0f, 0.3f, 0.0f};
  for (glm::vec3 knee : {kKnee, straight_knee}) {
    const glm::vec3 foot = knee == kKnee ? kFoot : straight_foot;
    const TwoBoneIkSolution s = SolveTwoBoneIk(kHip, knee, foot, target, {-1, 0, 0});
    const Bent bent = Apply(s, kHip, knee, foot);
    EXPECT_GT(bent.middle.z, 0.05f);
    EXPECT_NEAR(bent.middle.x, 0.0f, 1e-4f);
  }
}

TEST(BlendPoses, RunsFromOnePoseToTheOtherTheShortWay) {
  const std::array<glm::quat, 2> from = {glm::angleAxis(0.0f, glm::vec3(1, 0, 0)),
                                         glm::angleAxis(0.4f, glm::vec3(0, 1, 0))};
  // The second as its negative: the same rotation, the long way round if taken literally.
  const std::array<glm::quat, 2> to = {glm::angleAxis(1.0f, glm::vec3(1, 0, 0)),
                                       -glm::angleAxis(0.8f, glm::vec3(0, 1, 0))};
  std::array<glm::quat, 2> out{};
  for (float w : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(w);
    BlendPoses(from, to, w, out);
    const float k = std::clamp(w, 0.0f, 1.0f);
    EXPECT_NEAR(glm::angle(out[0]), k * 1.0f, 1e-4f);
    const glm::vec3 turned = out[1] * glm::vec3(1, 0, 0);
    EXPECT_NEAR(std::atan2(-turned.z, turned.x), 0.4f + k * 0.4f, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
