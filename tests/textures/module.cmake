# The textures the build draws, and its check of the names the assets use.
if(TARGET skid_textures)
  skid_test(NAME textures_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuiltTexturesTest.cpp
    DEPS engine_render engine_core)
  add_dependencies(textures_test skid_textures)
  target_compile_definitions(textures_test PRIVATE TEXGEN_EXE="$<TARGET_FILE:texgen>" BUILD_ASSETS_DIR="${SKID_ASSET_DIR}")
endif()
