# The hand-written assets (data files, scenes, prefabs, materials) are copied next to the
# executable on every build, JSON written compact; generated assets are written there by their
# own tools.
add_executable(assetcopy ${CMAKE_SOURCE_DIR}/tools/assets/main.cpp)
target_link_libraries(assetcopy PRIVATE engine_core nlohmann_json::nlohmann_json)
add_custom_target(copy_assets ALL
  COMMAND assetcopy ${CMAKE_SOURCE_DIR}/assets ${SKID_ASSET_DIR}
  COMMENT "Copying assets"
  VERBATIM)
