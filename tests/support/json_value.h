// The tests' reader of the trace: one JSON text as a small tree, parsed strictly by
// nlohmann-json (json_value.cpp), so a line the game writes wrongly fails to parse.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> array;
  std::map<std::string, JsonValue> object;

  bool has(const std::string& key) const { return object.count(key) != 0; }
  // Member access; a missing key gives a null value.
  const JsonValue& operator[](const std::string& key) const;
  const JsonValue& operator[](size_t index) const { return array.at(index); }
  std::string str() const { return string; }
  int integer() const { return static_cast<int>(number); }
};

// Parses one JSON text; std::nullopt when it is not valid JSON (RFC 8259: no control byte in
// a string, no unknown escape, valid UTF-8, no leading zero, nothing after the value).
std::optional<JsonValue> ParseJson(const std::string& text);

}  // namespace testing_support
