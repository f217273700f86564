// Names for parameterised tests, so that every case is listed (by gtest and ctest) as
// Suite/Test/<name>: readable, and the same in every build. Without one, gtest numbers the
// cases and ctest appends the parameter's bytes, which change from build to build.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Runs, ::testing::Values(...), testing_support::CaseName());
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// `text` as a test name: letters, digits and '_' kept, anything else becomes '_'.
inline std::string TestNameOf(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) c = '_';
  }
  return name.empty() ? "_" : name;
}

// The case's own `name` field, as a test name.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestNameOf(info.param.name);
  }
};

// A case that is a string: the string itself.
struct ValueName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestNameOf(info.param);
  }
};

}  // namespace testing_support
