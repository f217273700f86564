// Text that came from outside (scripts, command lines, stored keys) made safe to show: valid
// UTF-8, and short enough to read when it is echoed back in a message or the trace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Echoed input longer than this many bytes is cut (see Shorten).
inline constexpr size_t kEchoLimit = 160;

// `text` with every byte that does not belong to a well-formed UTF-8 sequence (stray
// continuation bytes, truncated or overlong sequences, surrogates, code points above U+10FFFF)
// replaced by U+FFFD. Valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// `text` as valid UTF-8, cut to at most `limit` bytes on a character boundary and followed by
// "... (N bytes)" when it was longer, so a 10 MB name makes a one-line message.
std::string Shorten(std::string_view text, size_t limit = kEchoLimit);

// `text` as valid UTF-8 with every control character written out, so that a message cannot
// move the cursor, change the terminal's colours or start a line of its own: newline, tab and
// carriage return as \n, \t and \r, a backslash as \\, other C0 controls, DEL and the C1
// controls (U+0080 to U+009F) as \xNN or \u00NN.
std::string EscapeControls(std::string_view text);

// Writes the game's error prefix (CurrentIdentity) with ": " and `text`, its controls escaped
// (EscapeControls), as one line on standard error, and flushes it. Every message the game prints
// for a person goes through it.
void PrintErrorLine(std::string_view text);

}  // namespace engine
