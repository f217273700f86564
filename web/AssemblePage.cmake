# Assembles the page's folder (cmake -P, from the target scarnfold_page): the game's script and
# wasm, the page, its manifest and service worker with the build id (a hash of the wasm) in
# them, and the icons, drawn now. -DSOURCE=web folder -DBUILD=build folder -DPAGE=output
file(MAKE_DIRECTORY "${PAGE}")
file(SHA256 "${BUILD}/scarnfold.wasm" wasm_hash)
string(SUBSTRING "${wasm_hash}" 0 16 BUILD_ID)
foreach(name index.html sw.js)
  configure_file("${SOURCE}/page/${name}" "${PAGE}/${name}" @ONLY)
endforeach()
configure_file("${SOURCE}/page/manifest.webmanifest" "${PAGE}/manifest.webmanifest" COPYONLY)
configure_file("${BUILD}/scarnfold.js" "${PAGE}/scarnfold.js" COPYONLY)
configure_file("${BUILD}/scarnfold.wasm" "${PAGE}/scarnfold.wasm" COPYONLY)
if(NOT EXISTS "${PAGE}/icon-512.png" OR "${SOURCE}/make_icons.py" IS_NEWER_THAN "${PAGE}/icon-512.png")
  execute_process(COMMAND python3 "${SOURCE}/make_icons.py" "${PAGE}" RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "could not draw the icons")
  endif()
endif()
file(WRITE "${PAGE}/build-id.txt" "${BUILD_ID}\n")
