/*
 * Parses a JSON text by recursive descent in one pass. ParseJson starts the parser, which picks
 * the kind of each value from its first character and calls itself for object members and array
 * items. All steps share one cursor that only moves forward, and a false from any of them goes
 * straight up and ends the parse without a result.
 */
#include "support/json_value.h"

#include <cctype>
#include <cstdlib>

namespace testing_support {

namespace {

struct Parser {
  // Held by reference, so the text must outlive the parser.
  const std::string& s;
  size_t i = 0;

  void Skip() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool Literal(const char* word) {
    size_t n = 0;
    while (word[n] != '\0') ++n;
    // compare stops at the end of the text, so a cut-off "tru" is a plain mismatch with "true"; i
    // moves only on a match.
    if (s.compare(i, n, word) != 0) return false;
    i += n;
    return true;
  }
  bool String(std::string* out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c == '\\') {
        if (i >= s.size()) return false;
        const char e = s[i++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'u': {
            if (i + 4 > s.size()) return false;
            const long code = std::strtol(s.substr(i, 4).c_str(), nullptr, 16);
            i += 4;
            c = static_cast<char>(code < 0x80 ? code : '?');
            break;
          }
          // Covers the quote, backslash and slash, which stand for themselves.
          default:
            c = e;
        }
      }
      out->push_back(c);
    }
    if (i >= s.size()) return false;
    ++i;
    return true;
  }
  bool Value(JsonValue* v) {
    Skip();
    if (i >= s.size()) return false;
    const char c = s[i];
    if (c == '{') {
      v->kind = JsonValue::Kind::kObject;
      ++i;
      Skip();
      if (i < s.size() && s[i] == '}') {
        ++i;
        return true;
      }
      while (true) {
        Skip();
        std::string key;
        if (!String(&key)) return false;
        Skip();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        JsonValue member;
        if (!Value(&member)) return false;
        // emplace keeps the first of two members with the same key.
        v->object.emplace(key, std::move(member));
        Skip();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') {
          ++i;
          return true;
        }
        return false;
      }
    }
    if (c == '[') {
      v->kind = JsonValue::Kind::kArray;
      ++i;
      Skip();
      if (i < s.size() && s[i] == ']') {
        ++i;
        return true;
      }
      while (true) {
        JsonValue item;
        // After a trailing comma this call meets ']', which starts no value, so "[1,]" is
        // rejected.
        if (!Value(&item)) return false;
        v->array.push_back(std::move(item));
        Skip();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') {
          ++i;
          return true;
        }
        return false;
      }
    }
    if (c == '"') {
      v->kind = JsonValue::Kind::kString;
      return String(&v->string);
    }
    if (Literal("true")) {
      v->kind = JsonValue::Kind::kBool;
      v->boolean = true;
      return true;
    }
    if (Literal("false")) {
      v->kind = JsonValue::Kind::kBool;
      return true;
    }
    // Nothing to set: callers pass a fresh JsonValue, whose kind is already kNull.
    if (Literal("null")) return true;
    char* end = nullptr;
    v->number = std::strtod(s.c_str() + i, &end);
    // No characters used means that no value starts here.
    if (end == s.c_str() + i) return false;
    v->kind = JsonValue::Kind::kNumber;
    i = static_cast<size_t>(end - s.c_str());
    return true;
  }
};

// One shared null to refer to, so lookups through missing keys can be chained.
const JsonValue kNull;

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  auto it = object.find(key);
  return it == object.end() ? kNull : it->second;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
  Parser p{text};
  JsonValue v;
  if (!p.Value(&v)) return std::nullopt;
  // Trailing white space is fine, but anything else after the value, as in "{} x", rejects the
  // whole text.
  p.Skip();
  if (p.i != text.size()) return std::nullopt;
  return v;
}

}  // namespace testing_support
