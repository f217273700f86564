#!/bin/sh
# The whole "walk at the creatures, stop, walk away" sweep (324 tries over levels 1 to 9):
# prints each failing try and the figures. Run from the source folder after a build.
set -e
build="${1:-build}"
exec "$build/tests/test_scenes" --gtest_also_run_disabled_tests \
  --gtest_filter='CrowdSweep.DISABLED_FullSweep'
