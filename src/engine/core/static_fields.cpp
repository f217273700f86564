/*
 * Reads through the stored pointers, so each call returns the fields' current values.
 */
#include "engine/core/static_fields.h"

namespace engine {

std::map<std::string, int> StaticFields::Values() const {
  std::map<std::string, int> values;
  for (const auto& [name, field] : fields_) values[name] = *field;
  return values;
}

}  // namespace engine
