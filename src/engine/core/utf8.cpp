/*
 * Checks, repairs, shortens and escapes text for output as valid UTF-8. SequenceLength holds the
 * encoding rules, and the validity check, the repair and the cut all step through the text with
 * it. EscapeControls repairs before it escapes, and PrintErrorLine adds its newline after
 * escaping, so the message stays on one line.
 */
#include "engine/core/utf8.h"

#include "engine/core/identity.h"

#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed sequence starting at `i`, or 0 when the byte there starts none.
size_t SequenceLength(std::string_view s, size_t i) {
  // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and pass for
  // ASCII.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;  // bounds of the second byte (rules out overlongs and surrogates)
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    // Keeps the code point within U+10FFFF, the last one in Unicode.
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would run past the end of a truncated sequence.
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) {
      out += kReplacement;
      // Moves on by one byte only, so a good sequence right after a bad byte survives; a truncated
      // E2 82 gives two replacements.
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

// The limit counts input bytes before repair; the suffix and any replacements can make the result
// longer.
std::string Shorten(std::string_view text, size_t limit) {
  if (text.size() <= limit) return ValidUtf8(text);
  // Cut on a character boundary: never inside a well-formed sequence.
  size_t cut = 0;
  for (size_t i = 0; i < limit;) {
    const size_t n = SequenceLength(text, i);
    const size_t step = n == 0 ? 1 : n;
    // With limit 2, "aé" (3 bytes) stops at i = 1, since 1 + 2 > 2, and gives "a... (3 bytes)".
    if (i + step > limit) break;
    i += step;
    cut = i;
  }
  return ValidUtf8(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine

namespace engine {

std::string EscapeControls(std::string_view text) {
  const std::string valid = ValidUtf8(text);
  std::string out;
  out.reserve(valid.size());
  char hex[8];
  for (size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      // Doubled so that a backslash in the text cannot be taken for an escape added here.
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else if (c == 0xC2 && i + 1 < valid.size() &&
               static_cast<unsigned char>(valid[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
      // A C1 control: U+0080 to U+009F, two bytes in UTF-8.
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned char>(valid[i + 1]));
      out += hex;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void PrintErrorLine(std::string_view text) {
  const std::string line = CurrentIdentity().error_prefix + ": " + EscapeControls(text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace engine
