# The build's copy of the hand-written assets: JSON written compact and read back as the same.
if(TARGET assetcopy)
  skid_test(NAME assets_copy_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompactAssetsTest.cpp DEPS engine_core)
  target_include_directories(assets_copy_test PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  add_dependencies(assets_copy_test copy_assets)
  target_compile_definitions(assets_copy_test PRIVATE ASSETCOPY_EXE="$<TARGET_FILE:assetcopy>"
    SOURCE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets" BUILD_ASSETS_DIR="${SKID_ASSET_DIR}")
endif()
