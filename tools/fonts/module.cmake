# fontgen and the subsetter: the UI fonts cut down to the characters the game can show, and their
# glyph atlases, in the built assets. The fonts come from the system's DejaVu package
# (SKID_FONT_SOURCE_DIR, set by the ui module).
add_executable(fontgen ${CMAKE_SOURCE_DIR}/tools/fonts/main.cpp)
target_link_libraries(fontgen PRIVATE engine_ui nlohmann_json::nlohmann_json)

# Debian's fontTools is for the system's Python; another python3 earlier on PATH would not see it.
find_program(SKID_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(SKID_FONT_PYTHON python3)
if(NOT SKID_FONT_PYTHON)
  set(SKID_FONT_PYTHON python3)
endif()

set(skid_fonts_dir ${CMAKE_BINARY_DIR}/tools/fonts)
set(SKID_ATLAS_CODEPOINTS ${skid_fonts_dir}/atlas-codepoints.txt)
set(SKID_FONT_CODEPOINTS ${skid_fonts_dir}/font-codepoints.txt)
# The lists are made on every build (the texts may have changed) but rewritten only when they
# differ, so the fonts and atlases are made again only then.
add_custom_target(skid_font_codepoints ALL
  COMMAND fontgen glyphs ${SKID_ASSET_DIR} ${SKID_ATLAS_CODEPOINTS} ${SKID_FONT_CODEPOINTS}
  BYPRODUCTS ${SKID_ATLAS_CODEPOINTS} ${SKID_FONT_CODEPOINTS}
  COMMENT "Listing the characters the assets' texts use"
  VERBATIM)
if(TARGET copy_assets)
  add_dependencies(skid_font_codepoints copy_assets)
endif()

set(skid_font_outputs "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(
    OUTPUT ${SKID_ASSET_DIR}/Fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SKID_ASSET_DIR}/Fonts
    COMMAND ${SKID_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py ${SKID_FONT_SOURCE_DIR}/${font}
            ${SKID_FONT_CODEPOINTS} ${SKID_ASSET_DIR}/Fonts/${font}
    DEPENDS ${SKID_FONT_SOURCE_DIR}/${font} ${SKID_FONT_CODEPOINTS} ${CMAKE_SOURCE_DIR}/tools/fonts/subset.py
    COMMENT "Cutting the font ${font} down to the game's characters"
    VERBATIM)
  list(APPEND skid_font_outputs ${SKID_ASSET_DIR}/Fonts/${font})
endforeach()

set(SKID_FONTS_STAMP ${skid_fonts_dir}/atlases.stamp)
add_custom_command(
  OUTPUT ${SKID_FONTS_STAMP}
  COMMAND fontgen atlases ${SKID_ASSET_DIR} ${SKID_ATLAS_CODEPOINTS} ${SKID_FONTS_STAMP}
  DEPENDS fontgen ${skid_font_outputs} ${SKID_ATLAS_CODEPOINTS}
  COMMENT "Baking the UI fonts' glyph atlases"
  VERBATIM)
add_custom_target(skid_fonts ALL DEPENDS ${SKID_FONTS_STAMP})
add_dependencies(skid_fonts skid_font_codepoints)

# Every generator that writes JSON into the assets runs before the list is made.
cmake_language(DEFER CALL skid_fonts_after_generators)
function(skid_fonts_after_generators)
  foreach(t skid_trackgen skid_cargen)
    if(TARGET ${t})
      add_dependencies(skid_font_codepoints ${t})
    endif()
  endforeach()
endfunction()
