# Fails when the interface, rendering or input code includes the ad network, or when the
# interface stack includes rendering: they meet the ads only through the stack's ad layer
# (engine/ui/ad_overlay_layer.h), so a phone build can put any network behind AdSdk.
#   cmake -DROOT=<src folder> -P interface_knows_no_ad_network.cmake
set(rules
  "engine/render|engine/ads/"
  "engine/input|engine/ads/"
  "engine/ui|engine/ads/"
  "engine/ui|engine/render/")
set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden}")
    if(hits)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(APPEND faults "\n  ${rel}: ${hits}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "the interface, rendering and input must not know the ad network:${faults}")
endif()
