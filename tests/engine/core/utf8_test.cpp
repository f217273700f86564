// Text from outside made safe to echo: bad bytes replaced, long text cut on a character
// boundary, JSON strings always valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json.h"
#include "engine/core/utf8.h"

namespace {

// Runs a table of byte strings through ValidUtf8 and IsValidUtf8, then checks the cut made by
// Shorten and the quoting done by JsonEscape. One bad byte is expected to become one U+FFFD, whose
// three UTF-8 bytes are held here.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::string in;
  std::string out;
};

class ValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Test, ReplacesEveryBadByte) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(engine::ValidUtf8(c.in), c.out);
  EXPECT_TRUE(engine::IsValidUtf8(engine::ValidUtf8(c.in)));
  // Good input must come back unchanged, so in == out doubles as the expected verdict and the
  // table needs no separate flag.
  EXPECT_EQ(engine::IsValidUtf8(c.in), c.in == c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, ValidUtf8Test,
    ::testing::Values(Utf8Case{"Ascii", "PlayLevel 3", "PlayLevel 3"},
                      Utf8Case{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x96",
                               "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x96"},
                      Utf8Case{"StrayContinuation", "a\x80z", "a" + kReplacement + "z"},
                      Utf8Case{"TruncatedAtTheEnd", "a\xE2\x82", "a" + kReplacement + kReplacement},
                      Utf8Case{"Overlong", "\xC0\xAF", kReplacement + kReplacement},
                      Utf8Case{"Surrogate", "\xED\xA0\x80",
                               kReplacement + kReplacement + kReplacement},
                      Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80",
                               kReplacement + kReplacement + kReplacement + kReplacement},
                      Utf8Case{"NeverInUtf8", "\xFF\xFE", kReplacement + kReplacement}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Utf8, ShortenKeepsShortTextAndCutsLongTextOnACharacterBoundary) {
  EXPECT_EQ(engine::Shorten("short", 10), "short");
  EXPECT_EQ(engine::Shorten("abcdefghij", 4), "abcd... (10 bytes)");
  // The euro sign is three bytes: a cut at 2 leaves "a" rather than half a character.
  EXPECT_EQ(engine::Shorten("a\xE2\x82\xAC"
                            "bcdef",
                            2),
            "a... (9 bytes)");
  std::string huge;
  huge.resize(10'000'000, 'x');  // ten million bytes, on purpose
  EXPECT_LT(engine::Shorten(huge).size(), 200u);
}

TEST(Utf8, JsonStringsAreAlwaysValidUtf8) {
  // The outer quotes belong to the result, the inner quote gains a backslash, and the byte FF
  // turns into the replacement.
  EXPECT_EQ(engine::JsonEscape("a\xFF\"b"), "\"a" + kReplacement + "\\\"b\"");
  EXPECT_EQ(engine::JsonEscape("\xC3\xA9"), "\"\xC3\xA9\"");
}

}  // namespace
