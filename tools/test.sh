#!/usr/bin/env bash
# Builds Scarnfold and runs every test. BUILD_DIR and SANITIZE=ON choose another build;
# BENCHMARKS=OFF builds no benchmarks (they are not tests).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

build="${BUILD_DIR:-build}"
sanitize="${SANITIZE:-OFF}"
benchmarks="${BENCHMARKS:-ON}"
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCARNFOLD_SANITIZE="$sanitize" \
  -DSCARNFOLD_BENCHMARKS="$benchmarks" >/dev/null
cmake --build "$build" -j "$jobs"
# Offscreen rendering tests need a GL context without a display.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Here a GL context must exist: the rendering tests fail, rather than skip, without one.
export SCARNFOLD_REQUIRE_GL="${SCARNFOLD_REQUIRE_GL:-1}"
# Bullet and Recast are not built with sanitizers; leaks inside them are not ours to fix.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
