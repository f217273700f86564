// Invariants: the checks of a programmer's error, such as a wrong table, an index outside its
// table or a slot with no creature, as opposed to bad outside input (stored data, the command
// line, a script), which stays tolerated where it is read.
//
//   if (!ENGINE_INVARIANT(look != nullptr, "a target kind has no look")) continue;
//
// The condition is checked in every build. When it fails, the failure goes to the installed
// reporter (the app's writes a crash note), and then a build that defines
// ENGINE_STOP_ON_INVARIANT (debug, sanitizer and the development and CI build) aborts, while a
// release build carries on with the fallback that follows the check. The macro reads as the
// condition's value.
#pragma once

#include <string_view>

namespace engine {

// What a broken invariant says, and where it is in the source.
struct InvariantFailure {
  std::string_view what;
  const char* file;
  int line;
};

// Receives every broken invariant before the build's reaction (abort, or carry on). The
// default writes one line to standard error. Returns the reporter that was installed before.
using InvariantReporter = void (*)(const InvariantFailure& failure);
InvariantReporter SetInvariantReporter(InvariantReporter reporter);

// True when this build aborts on a broken invariant.
constexpr bool kStopOnInvariant =
#if defined(ENGINE_STOP_ON_INVARIANT)
    true;
#else
    false;
#endif

// Reports `failure`, then aborts where kStopOnInvariant holds; returns false otherwise.
bool InvariantBroken(const InvariantFailure& failure);

}  // namespace engine

#define ENGINE_INVARIANT(condition, what) \
  (static_cast<bool>(condition) ||        \
   ::engine::InvariantBroken(::engine::InvariantFailure{(what), __FILE__, __LINE__}))
