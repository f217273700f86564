// The browser build writes numbers in traces with its own std::to_chars stand-in
// (web/include/std/shortest_to_chars.h): it must write exactly what the native library
// writes, or the two builds' traces differ.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "../../web/include/std/shortest_to_chars.h"

namespace {

template <typename T>
std::string Native(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <typename T>
std::string StandIn(T value) {
  char buffer[64];
  const auto result = scarnfold_web::ShortestToChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(buffer, result.ptr);
}

TEST(ShortestToChars, WritesWhatTheNativeLibraryWrites) {
  // The numbers traces hold (times, positions, fills, volumes) and the edges of the notation.
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          60.0,
                          0.016667,
                          1.0 / 60.0,
                          0.1,
                          0.699999988079071,
                          -185.0,
                          218.377,
                          4.8301,
                          1e-4,
                          1e-5,
                          123456789.0,
                          1e15,
                          1e16,
                          1e21,
                          1e22,
                          5e-324,
                          1.7976931348623157e308,
                          2.5e-7,
                          100.0,
                          1234.5,
                          0.5,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (double v : cases) EXPECT_EQ(StandIn(v), Native(v)) << v;
  for (float v : {0.1f, 1e-40f, 3.4e38f, 16777216.0f, 0.016667f})
    EXPECT_EQ(StandIn(v), Native(v)) << v;
  // Floats widened to double, as the game's float fields are traced, and plain doubles.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const double d = uniform(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(StandIn(d), Native(d)) << d;
    const double widened = static_cast<double>(static_cast<float>(d));
    ASSERT_EQ(StandIn(widened), Native(widened)) << widened;
    const float f = static_cast<float>(d);
    ASSERT_EQ(StandIn(f), Native(f)) << f;
  }
}

TEST(ShortestToChars, ReportsAShortBuffer) {
  char buffer[3];
  const auto result = scarnfold_web::ShortestToChars(buffer, buffer + sizeof buffer, 1234.5);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

}  // namespace
