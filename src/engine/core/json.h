// A small JSON writer for the trace: one object per line, fields in the order written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // Starts a member of the current object; follow with a value or Begin*.
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view value);
  JsonWriter& Int(int64_t value);
  // Shortest text that reads back as the same double; non-finite values become null.
  JsonWriter& Number(double value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& str() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  void Separate();
  std::string out_;
  bool need_comma_ = false;
};

// A JSON string literal of `text`; bytes that are not valid UTF-8 become U+FFFD.
std::string JsonEscape(std::string_view text);

}  // namespace engine
