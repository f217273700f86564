// The shortest text of a double or float, as std::to_chars(first, last, value) writes it: the
// fewest significant digits that read back as the same value, in fixed or scientific
// notation, whichever is shorter (fixed on a tie; a whole number too big for those digits is
// written exactly). The browser build's C++ library (Emscripten's libc++ 13) lacks the
// floating-point to_chars, and traces depend on the same text, byte for byte ("60", not
// "6e+01"): its <charconv> stand-in calls this, and a native test compares the two.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace scarnfold_web {

template <typename T>
std::to_chars_result ShortestToChars(char* first, char* last, T value) {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>);
  char text[400];
  size_t n = 0;
  const double exact = static_cast<double>(value);
  if (std::isnan(value)) {
    n = static_cast<size_t>(
        std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan"));
  } else if (std::isinf(value)) {
    n = static_cast<size_t>(std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf"));
  } else if (value == 0) {
    n = static_cast<size_t>(
        std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0"));
  } else {
    // The shortest digits that read back as the same value of its own type. Any decimal of
    // at most 15 significant digits (6 for a float) survives the trip to the type and back,
    // so when that many round-trip, the shortest are those without their trailing zeros;
    // otherwise one or two more digits, correctly rounded, are the shortest (and the
    // nearest). Reading back is the costly part: this does it once or twice a number.
    char sci[48];
    // (Subnormal numbers have fewer digits of their own: all precisions are tried for them.)
    const bool subnormal = std::fabs(value) < std::numeric_limits<T>::min();
    const int fewest = subnormal ? 1 : std::is_same_v<T, float> ? 6 : 15;
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int digits = fewest; digits <= most; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, exact);
      // The most digits (17 for a double, 9 for a float) always read back as the value.
      if (digits == most) break;
      const bool same = std::is_same_v<T, float> ? std::strtof(sci, nullptr) == value
                                                 : std::strtod(sci, nullptr) == exact;
      if (same) break;
    }
    // sci is [-]d[.ddd]e[+-]XX: its digits and decimal exponent.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char mantissa[24];
    size_t m = 0;
    for (; *p != 'e'; ++p) {
      if (*p != '.') mantissa[m++] = *p;
    }
    while (m > 1 && mantissa[m - 1] == '0') --m;
    const int exponent = std::atoi(p + 1);
    // Scientific: at least two exponent digits.
    char scientific[48];
    size_t s = 0;
    if (negative) scientific[s++] = '-';
    scientific[s++] = mantissa[0];
    if (m > 1) {
      scientific[s++] = '.';
      for (size_t i = 1; i < m; ++i) scientific[s++] = mantissa[i];
    }
    s += static_cast<size_t>(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                           exponent < 0 ? '-' : '+', std::abs(exponent)));
    // Fixed: the same digits with the point moved; a whole number needing more digits than
    // those is written exactly, as the native library does.
    char fixed[400];
    size_t f = 0;
    if (exponent >= 0 && m <= static_cast<size_t>(exponent) + 1) {
      f = static_cast<size_t>(std::snprintf(fixed, sizeof fixed, "%.0f", exact));
    } else if (exponent >= 0) {
      if (negative) fixed[f++] = '-';
      for (size_t i = 0; i <= static_cast<size_t>(exponent); ++i) fixed[f++] = mantissa[i];
      fixed[f++] = '.';
      for (size_t i = static_cast<size_t>(exponent) + 1; i < m; ++i) fixed[f++] = mantissa[i];
    } else {
      if (negative) fixed[f++] = '-';
      fixed[f++] = '0';
      fixed[f++] = '.';
      for (int i = -1; i > exponent; --i) fixed[f++] = '0';
      for (size_t i = 0; i < m; ++i) fixed[f++] = mantissa[i];
    }
    if (f <= s) {
      std::memcpy(text, fixed, f);
      n = f;
    } else {
      std::memcpy(text, scientific, s);
      n = s;
    }
  }
  if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc{}};
}

}  // namespace scarnfold_web
