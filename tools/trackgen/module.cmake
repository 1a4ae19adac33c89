# trackgen: the track pieces, number digits, pick-ups and track materials, written at build time
# from the one description in tools/trackgen/Pieces.cpp. Reuses the render module's path maths.
add_executable(trackgen
  ${CMAKE_SOURCE_DIR}/tools/trackgen/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/trackgen/Pieces.cpp
  ${CMAKE_SOURCE_DIR}/tools/trackgen/Effects.cpp)
target_link_libraries(trackgen PRIVATE engine_render nlohmann_json::nlohmann_json glm::glm)
# The piece layout header is shared with the game.
target_include_directories(trackgen PRIVATE ${CMAKE_SOURCE_DIR}/game)

set(SKID_TRACKGEN_STAMP ${CMAKE_BINARY_DIR}/tools/trackgen/trackgen.stamp)
add_custom_command(
  OUTPUT ${SKID_TRACKGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools/trackgen
  COMMAND trackgen ${SKID_ASSET_DIR} ${SKID_TRACKGEN_STAMP}
  DEPENDS trackgen
  COMMENT "Generating track pieces into ${SKID_ASSET_DIR}"
  VERBATIM)
add_custom_target(skid_trackgen ALL DEPENDS ${SKID_TRACKGEN_STAMP})
# The copy of the hand-written assets must not run over the generated ones halfway.
if(TARGET copy_assets)
  add_dependencies(skid_trackgen copy_assets)
endif()
