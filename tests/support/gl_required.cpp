/*
 * Reads the environment anew on each call; an unset or empty variable, "0", "false" or "no", spelt
 * exactly so, means off.
 */
#include "support/gl_required.h"

#include <cstdlib>
#include <string_view>

namespace testing_support {

namespace {
bool IsOn(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  const std::string_view v(value);
  return !v.empty() && v != "0" && v != "false" && v != "no";
}
}  // namespace

bool GlRequired() {
  return IsOn("SCARNFOLD_REQUIRE_GL") || IsOn("CI");
}

}  // namespace testing_support
