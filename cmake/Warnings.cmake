# Warnings are errors for our own code. Library headers come in as SYSTEM includes so their
# warnings do not count against us. GCC and Clang both build with this set.
add_library(scarnfold_warnings INTERFACE)
target_compile_options(scarnfold_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives for std::string/variant copies inlined at -O2 and -O3
  # (maybe-uninitialized, and restrict on std::string's internal memcpy). Clang has neither
  # warning, and passing it an unknown -Wno- option would itself be an error.
  target_compile_options(scarnfold_warnings INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
endif()
