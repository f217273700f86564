/*
 * Passes a broken invariant to one replaceable function pointer, then aborts or returns false as
 * the build decides.
 */
#include "engine/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

void WriteToStandardError(const InvariantFailure& failure) {
  // A string_view need not end in a zero byte, so its length goes along.
  std::fprintf(stderr, "invariant broken at %s:%d: %.*s\n", failure.file, failure.line,
               static_cast<int>(failure.what.size()), failure.what.data());
  std::fflush(stderr);
}

InvariantReporter g_reporter = WriteToStandardError;

}  // namespace

InvariantReporter SetInvariantReporter(InvariantReporter reporter) {
  InvariantReporter previous = g_reporter;
  // Null puts the default back.
  g_reporter = reporter != nullptr ? reporter : WriteToStandardError;
  return previous;
}

bool InvariantBroken(const InvariantFailure& failure) {
  g_reporter(failure);
  if constexpr (kStopOnInvariant) std::abort();
  return false;
}

}  // namespace engine
