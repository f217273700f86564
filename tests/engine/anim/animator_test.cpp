// The animation state machine: transitions on boolean parameters (from a state or from any),
// triggers that a transition consumes, state time and its wrap, and the blend of a state's look
// from the previous one's.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

namespace {

using engine::Animator;

// Idle <-> Run on "isRun"; any state -> Hit on the trigger "Hit"; Hit -> Idle when "isIdle".
void Wire(Animator& a) {
  a.AddState("Idle");
  a.AddState("Run", 0.5f);
  a.AddState("Hit", 0.4f, false);
  a.AddTransition({"Idle", "Run", {{"isRun", true}}, ""});
  a.AddTransition({"Run", "Idle", {{"isRun", false}}, ""});
  a.AddTransition({"", "Hit", {}, "Hit"});
  a.AddTransition({"Hit", "Idle", {{"isIdle", true}}, ""});
}

TEST(Animator, TakesTheTransitionWhoseConditionsHoldFromItsOwnState) {
  Animator a;
  Wire(a);
  EXPECT_EQ(a.current_state(), "Idle");  // the first state added
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Idle");
  a.SetBool("isRun", true);
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Run");
  EXPECT_EQ(a.previous_state(), "Idle");
  a.Advance(0.1f);  // no transition from Run while isRun holds
  EXPECT_EQ(a.current_state(), "Run");
  a.SetBool("isRun", false);
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Idle");
  // An unknown parameter reads false.
  EXPECT_FALSE(a.GetBool("isFly"));
}

TEST(Animator, ATriggerFiresItsTransitionOnceFromAnyStateAndIsConsumed) {
  Animator a;
  Wire(a);
  a.SetBool("isRun", true);
  a.Advance(0.1f);
  a.SetTrigger("Hit");
  EXPECT_TRUE(a.IsTriggerSet("Hit"));
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Hit");
  EXPECT_FALSE(a.IsTriggerSet("Hit"));
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Hit");  // consumed: it does not fire again
  a.SetTrigger("Hit");
  a.ResetTrigger("Hit");
  a.SetBool("isIdle", true);
  a.Advance(0.1f);
  EXPECT_EQ(a.current_state(), "Idle");
  EXPECT_EQ(a.trigger_counts().at("Hit"), 2);
}

TEST(Animator, StateTimeStartsAtEachEntryAndWrapsOnlyInALoopingState) {
  Animator a;
  Wire(a);
  a.SetBool("isRun", true);  // or the machine leaves Run for Idle
  a.Play("Run");
  a.Advance(0.3f);
  EXPECT_NEAR(a.normalized_time(), 0.6f, 1e-5f);
  a.Advance(0.4f);  // 0.7 s of a 0.5 s loop
  EXPECT_NEAR(a.normalized_time(), 0.4f, 1e-5f);
  a.Play("Hit");
  EXPECT_EQ(a.state_time(), 0.0f);
  a.Advance(1.0f);  // past the end of a state that does not loop
  EXPECT_EQ(a.normalized_time(), 1.0f);
  a.Play("Roar");  // an unknown state is added
  EXPECT_EQ(a.current_state(), "Roar");
}

TEST(Animator, TheLookBlendsFromThePreviousStateOverTheBlendTime) {
  Animator a;
  a.AddState("Shown");
  a.AddState("Hidden");
  a.SetStateLook("Shown", {{0.0f, 0.0f}, 1.0f, 1.0f});
  a.SetStateLook("Hidden", {{0.0f, -100.0f}, 0.0f, 0.5f});
  a.blend_seconds = 0.2f;
  a.Play("Hidden");
  EXPECT_EQ(a.CurrentLook().alpha, 1.0f);  // at the switch: still the old look
  a.Advance(0.1f);
  const Animator::StateLook half = a.CurrentLook();
  EXPECT_NEAR(half.alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(half.offset.y, -50.0f, 1e-4f);
  EXPECT_NEAR(half.scale, 0.75f, 1e-5f);
  a.Advance(0.2f);
  EXPECT_EQ(a.CurrentLook().alpha, 0.0f);
  EXPECT_EQ(a.CurrentLook().offset.y, -100.0f);
  a.blend_seconds = 0.0f;  // no blend: the new look at once
  a.Play("Shown");
  EXPECT_EQ(a.CurrentLook().alpha, 1.0f);
}

}  // namespace
