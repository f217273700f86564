# Every dependency is a Debian package (tools/install-deps.sh installs them). The browser
# build (tools/web.sh) has the same libraries built for WebAssembly instead, and the same fonts.
set(SCARNFOLD_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "TrueType font embedded in the binary")
if(NOT EXISTS "${SCARNFOLD_FONT_FILE}")
  message(FATAL_ERROR "Font ${SCARNFOLD_FONT_FILE} is missing: install fonts-dejavu-core")
endif()
# The titles' face: a fat, lively display face, about 40 KB.
set(SCARNFOLD_DISPLAY_FONT_FILE "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"
    CACHE FILEPATH "TrueType font of the titles embedded in the binary")
if(NOT EXISTS "${SCARNFOLD_DISPLAY_FONT_FILE}")
  message(FATAL_ERROR
    "Font ${SCARNFOLD_DISPLAY_FONT_FILE} is missing: install fonts-leckerli-one")
endif()

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recast_detour INTERFACE)
target_include_directories(recast_detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_detour INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(glm_headers INTERFACE)
target_include_directories(glm_headers SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
# Degrees everywhere in the game's own code; GLM works in radians, so we convert explicitly.
target_compile_definitions(glm_headers INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_package(GTest)
find_package(benchmark)
