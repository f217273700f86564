// The trace reader: nlohmann-json, a strict reader independent of the game's own writer, turns
// a line into the small tree the tests read.
#include "support/json_value.h"

#include <nlohmann/json.hpp>

namespace testing_support {

namespace {

JsonValue FromParsed(const nlohmann::json& j) {
  JsonValue v;
  switch (j.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      break;
    case nlohmann::json::value_t::boolean:
      v.kind = JsonValue::Kind::kBool;
      v.boolean = j.get<bool>();
      break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      v.kind = JsonValue::Kind::kNumber;
      v.number = j.get<double>();
      break;
    case nlohmann::json::value_t::string:
      v.kind = JsonValue::Kind::kString;
      v.string = j.get<std::string>();
      break;
    case nlohmann::json::value_t::array:
      v.kind = JsonValue::Kind::kArray;
      for (const nlohmann::json& item : j) v.array.push_back(FromParsed(item));
      break;
    case nlohmann::json::value_t::object:
      v.kind = JsonValue::Kind::kObject;
      for (const auto& [key, item] : j.items()) v.object.emplace(key, FromParsed(item));
      break;
    case nlohmann::json::value_t::binary:
      break;
  }
  return v;
}

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  static const JsonValue kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : it->second;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
  // Strict: no comments, no trailing text, valid UTF-8, the escapes of the standard only.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                                      /*ignore_comments=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return FromParsed(parsed);
}

}  // namespace testing_support
