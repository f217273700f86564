// The trace's JSON writer, read back by the tests' strict reader (nlohmann-json): numbers in
// their shortest text and null when not finite, strings that always parse, and the reader's
// refusal of what is not JSON.
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/json_value.h"

namespace {

using testing_support::JsonValue;
using testing_support::ParseJson;

std::string NumberText(double value) {
  engine::JsonWriter w;
  w.Number(value);
  return w.str();
}

TEST(JsonWriterNumber, IsTheShortestTextThatReadsBackTheSame) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {60.0, "60"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e21, "1e+21"},
      {5e-324, "5e-324"},
      {0.016666666666666666, "0.016666666666666666"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = NumberText(c.value);
    EXPECT_EQ(text, c.text);
    const auto back = ParseJson(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->number, c.value);
  }
}

TEST(JsonWriterNumber, IsNullWhenNotFinite) {
  for (double value : {std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(NumberText(value), "null");
  }
  engine::JsonWriter w;
  w.BeginObject().Key("x").Number(std::nan("")).Key("y").Number(1.5).EndObject();
  const auto back = ParseJson(w.str());
  ASSERT_TRUE(back.has_value()) << w.str();
  EXPECT_EQ((*back)["x"].kind, JsonValue::Kind::kNull);
  EXPECT_EQ((*back)["y"].number, 1.5);
}

TEST(JsonWriterString, EveryTextParsesBackToItselfOrItsValidUtf8) {
  struct Case {
    std::string text;
    std::string reads;
  } cases[] = {
      {"plain", "plain"},
      {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
      {"line\nfeed\ttab\rreturn", "line\nfeed\ttab\rreturn"},
      {std::string("nul \0 and \x1b[31m", 12), std::string("nul \0 and \x1b[31m", 12)},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},  // U+FFFD
  };
  for (const Case& c : cases) {
    engine::JsonWriter w;
    w.BeginObject().Key("text").String(c.text).EndObject();
    const auto back = ParseJson(w.str());
    ASSERT_TRUE(back.has_value()) << w.str();
    EXPECT_EQ((*back)["text"].str(), c.reads) << w.str();
  }
}

TEST(TraceReader, RefusesWhatIsNotJsonAndReadsEscapesAsTheyAre) {
  const char* refused[] = {
      "{\"t\":\"raw \x01 control\"}",  // a control byte inside a string
      "{\"t\":\"\\q\"}",               // an unknown escape
      "{\"t\":\"\xff\"}",              // not UTF-8
      "{\"t\":01}",                    // a leading zero
      "{\"t\":1} trailing",            // text after the value
      "{\"t\":1,}",                    // a trailing comma
      "",
  };
  for (const char* text : refused) EXPECT_FALSE(ParseJson(text).has_value()) << text;
  const auto accented = ParseJson("{\"t\":\"\\u00e9\"}");
  ASSERT_TRUE(accented.has_value());
  EXPECT_EQ((*accented)["t"].str(), "\xc3\xa9");
}

}  // namespace
