// Tests that need a GL context (or SDL's video) skip on a machine that has none, except where
// one must exist: in CI (CI=true) and under tools/test.sh (SCARNFOLD_REQUIRE_GL=1). There a
// missing context fails the test, so a broken driver set-up cannot pass CI unnoticed.
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// True when a missing GL context is a failure here (CI=true or SCARNFOLD_REQUIRE_GL=1).
bool GlRequired();

}  // namespace testing_support

// Ends the current test for want of GL or video: a failure where GL is required, else a skip.
#define SKIP_OR_FAIL_WITHOUT_GL(why)                                                 \
  do {                                                                               \
    if (testing_support::GlRequired()) {                                             \
      FAIL() << "GL is required here (CI or SCARNFOLD_REQUIRE_GL=1) but: " << (why); \
    }                                                                                \
    GTEST_SKIP() << (why);                                                           \
  } while (0)
