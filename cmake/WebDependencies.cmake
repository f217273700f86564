# The browser build's libraries (tools/web.sh builds them for WebAssembly from Debian's source
# packages of the native versions): imported targets under the names Dependencies.cmake gives
# the native ones, so the rest of the build is the same.
set(SCARNFOLD_WEB_LIBRARIES "" CACHE STRING
    "Install folders of SDL2, Bullet, Recast/Detour and SQLite built for WebAssembly")
if(NOT SCARNFOLD_WEB_LIBRARIES)
  message(FATAL_ERROR "The browser build is made by tools/web.sh (SCARNFOLD_WEB_LIBRARIES unset)")
endif()

function(scarnfold_web_library target archive)
  set(found "")
  foreach(prefix IN LISTS SCARNFOLD_WEB_LIBRARIES)
    if(EXISTS "${prefix}/lib/${archive}")
      set(found "${prefix}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${archive} is in none of SCARNFOLD_WEB_LIBRARIES")
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${target} INTERFACE "${found}/lib/${archive}")
  target_include_directories(${target} SYSTEM INTERFACE "${found}/include" ${ARGN})
  set(SCARNFOLD_WEB_PREFIX_${target} "${found}" PARENT_SCOPE)
endfunction()

scarnfold_web_library(web_sdl2 libSDL2.a)
# SDL's headers are included as <SDL.h>; not as a system folder, so they come before
# Emscripten's own SDL 1 headers, which it puts among the system folders.
target_include_directories(web_sdl2 BEFORE INTERFACE "${SCARNFOLD_WEB_PREFIX_web_sdl2}/include/SDL2")
# SDL's audio needs these JavaScript helpers; the flag has a '$' that CMake and the shell
# would mangle, so it goes in through a response file.
set(sdl_link_flags "${PROJECT_BINARY_DIR}/web-sdl-link.rsp")
file(WRITE "${sdl_link_flags}"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(web_sdl2 INTERFACE "@${sdl_link_flags}")
add_library(PkgConfig::SDL2 ALIAS web_sdl2)

# WebGL 2 is OpenGL ES 3.0: the renderer's ES path, through a stand-in for libepoxy's header.
add_library(web_gl INTERFACE)
target_include_directories(web_gl SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/include")
target_link_options(web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY ALIAS web_gl)

scarnfold_web_library(web_bullet libbullet.a)
add_library(PkgConfig::BULLET ALIAS web_bullet)
scarnfold_web_library(web_sqlite3 libsqlite3.a)
add_library(PkgConfig::SQLITE3 ALIAS web_sqlite3)
scarnfold_web_library(recast_detour librecastnavigation.a)
target_include_directories(recast_detour SYSTEM INTERFACE
  "${SCARNFOLD_WEB_PREFIX_recast_detour}/include/recastnavigation")

# GLM and stb are headers only: Debian's, through a folder of their own (the host's
# /usr/include as a whole must not reach the WebAssembly compiler).
set(host_headers "${PROJECT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: tools/install-deps.sh installs it")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(glm_headers INTERFACE)
target_include_directories(glm_headers SYSTEM INTERFACE "${host_headers}")
target_compile_definitions(glm_headers INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE "${host_headers}/stb")


# This compiler's C++ library lacks <coroutine> and the floating-point std::to_chars: small
# stand-ins come first on every include path.
add_compile_options(-isystem "${PROJECT_SOURCE_DIR}/web/include/std")
# Its clang 14 finds the coroutine types in std::experimental only, and says so on every
# co_await; the stand-in above is the fix that warning asks for.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The same code as the native build: no fast-math, so the physics and traces stay the same.
add_compile_options(-msimd128)
