# texgen: every generated texture (the engine's one table of them, whoever adds to it) drawn at
# build time into assets/Textures, so the game reads pictures instead of drawing them.
add_executable(texgen ${CMAKE_SOURCE_DIR}/tools/textures/main.cpp ${CMAKE_SOURCE_DIR}/tools/textures/Png.cpp)
# zlib at its strongest for the shipped pictures (the game reads them with its own decoder).
find_package(ZLIB REQUIRED)
target_link_libraries(texgen PRIVATE engine_render nlohmann_json::nlohmann_json ZLIB::ZLIB)

set(SKID_TEXGEN_STAMP ${CMAKE_BINARY_DIR}/tools/textures/textures.stamp)
add_custom_command(
  OUTPUT ${SKID_TEXGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools/textures
  COMMAND texgen ${SKID_ASSET_DIR} ${SKID_TEXGEN_STAMP}
  DEPENDS texgen
  COMMENT "Drawing generated textures into ${SKID_ASSET_DIR}"
  VERBATIM)
add_custom_target(skid_textures ALL DEPENDS ${SKID_TEXGEN_STAMP})
if(TARGET copy_assets)
  add_dependencies(skid_textures copy_assets)
endif()

# Once everything that writes assets has run (the copy, every generator), each texture and
# sprite the scenes, prefabs and materials name must be there. Runs on every build, as the copy
# does; the game's own drawn sprites (combo digits) are not files.
cmake_language(DEFER CALL skid_check_textures)
function(skid_check_textures)
  add_custom_target(check_textures ALL
    COMMAND texgen check ${SKID_ASSET_DIR} --made UI/ComboDigit
    COMMENT "Checking that every named texture exists"
    VERBATIM)
  foreach(t copy_assets skid_textures skid_trackgen skid_cargen)
    if(TARGET ${t})
      add_dependencies(check_textures ${t})
    endif()
  endforeach()
endfunction()
