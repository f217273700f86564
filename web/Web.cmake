# The browser build's programs, included by src/CMakeLists.txt when Emscripten compiles:
#   scarnfold       the page's game (scarnfold.js + scarnfold.wasm), assembled with the page's
#                   own files into page/ by the target scarnfold_page
#   scarnfold_node  the same game for node, reading and writing the real file system; CI
#                   replays scripts with it and compares the traces with the native build's

# The files that catch exceptions are compiled to catch them (number parsing, a renderer that
# cannot start); everywhere else a throw needs no landing pads, which keeps the code fast.
set(web_catching -sDISABLE_EXCEPTION_CATCHING=0)
set_source_files_properties(
  ${PROJECT_SOURCE_DIR}/src/app/command_line.cpp ${PROJECT_SOURCE_DIR}/src/app/script.cpp
  ${PROJECT_SOURCE_DIR}/src/app/windowed_driver.cpp
  ${PROJECT_SOURCE_DIR}/src/engine/render/gl_program.cpp
  TARGET_DIRECTORY app engine_render
  PROPERTIES COMPILE_OPTIONS "${web_catching}")

# The wasm optimizer folds every function that has one caller into it, whatever its size: the
# navigation mesh's whole build (each of Recast's steps, called once per tile) became one
# function that runs once per level. The browser's engine moves a function to its optimized
# code only at its next call, so that build ran unoptimized from start to end, and huge
# functions cost its optimizing compiler the most. Only small single-caller functions are
# folded in.
set(web_inlining -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=20)

set(web_common_link
  -O3 ${web_catching} ${web_inlining} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString)

target_link_options(scarnfold PRIVATE ${web_common_link} -sENVIRONMENT=web -lidbfs.js
  -sEXIT_RUNTIME=0 --pre-js ${PROJECT_SOURCE_DIR}/web/page/pre.js)
set_target_properties(scarnfold PROPERTIES SUFFIX ".js"
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/pre.js)

add_executable(scarnfold_node ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(scarnfold_node PRIVATE app scarnfold_warnings)
target_link_options(scarnfold_node PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1
  -sEXIT_RUNTIME=1 --pre-js ${PROJECT_SOURCE_DIR}/web/node_pre.js)
set_target_properties(scarnfold_node PROPERTIES SUFFIX ".js" OUTPUT_NAME scarnfold-node
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_pre.js)

# The page's folder: the page, its script, manifest, service worker and icons, and the game,
# with the build id (a hash of the wasm) in the service worker's cache name and the page.
file(GLOB web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
add_custom_target(scarnfold_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DBUILD=${PROJECT_BINARY_DIR}
          -DPAGE=${PROJECT_BINARY_DIR}/page -P ${PROJECT_SOURCE_DIR}/web/AssemblePage.cmake
  DEPENDS scarnfold ${web_page_files} ${PROJECT_SOURCE_DIR}/web/AssemblePage.cmake
          ${PROJECT_SOURCE_DIR}/web/make_icons.py
  COMMENT "Assembling the page" VERBATIM)
