// Invariants: a holding condition passes without a word; a broken one is reported with what it
// says and where, then stops the program in a build that stops on it, or reads false.
#include "engine/core/invariant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_reported;
int g_reports = 0;

void Remember(const engine::InvariantFailure& failure) {
  g_reported = std::string(failure.what) + "@" + std::to_string(failure.line);
  ++g_reports;
}

TEST(Invariant, AHoldingConditionIsNotReportedAndReadsTrue) {
  const engine::InvariantReporter before = engine::SetInvariantReporter(&Remember);
  g_reports = 0;
  int checked = 0;
  EXPECT_TRUE(ENGINE_INVARIANT(++checked == 1, "never said"));
  EXPECT_EQ(checked, 1);  // the condition is evaluated once
  EXPECT_EQ(g_reports, 0);
  engine::SetInvariantReporter(before);
}

TEST(Invariant, ABrokenOneIsReportedThenStopsOrReadsFalse) {
  if (engine::kStopOnInvariant) {
    EXPECT_DEATH(ENGINE_INVARIANT(1 + 1 == 3, "sums are wrong"),
                 "invariant broken at .*invariant_test.cpp:[0-9]+: sums are wrong");
    return;
  }
  const engine::InvariantReporter before = engine::SetInvariantReporter(&Remember);
  g_reports = 0;
  const int line = __LINE__ + 1;
  const bool holds = ENGINE_INVARIANT(1 + 1 == 3, "sums are wrong");
  EXPECT_FALSE(holds);
  EXPECT_EQ(g_reports, 1);
  EXPECT_EQ(g_reported, "sums are wrong@" + std::to_string(line));
  engine::SetInvariantReporter(before);
}

}  // namespace
