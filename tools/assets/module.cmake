# The hand-written assets (data files, scenes, prefabs, materials) are copied next to the
# executable on every build; generated assets are written there by their own tools.
add_custom_target(copy_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${SKID_ASSET_DIR}
  COMMENT "Copying assets")
