# The UI toolkit: canvas, widgets, fonts and text layout. Every .cpp under engine/src/ui is part
# of it (skid_engine_module globs), so widgets are added by dropping files in.
skid_engine_module(NAME ui DEPS engine_core engine_render Threads::Threads)
# stb lives in /usr/include/stb; its implementations are compiled once, privately, in FontStb.cpp.
target_include_directories(engine_ui PRIVATE /usr/include/stb)

# The text font ships with the build's assets, copied from the system's DejaVu package.
set(SKID_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans*.ttf are")
set(skid_font_outputs "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(
    OUTPUT ${SKID_ASSET_DIR}/Fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SKID_ASSET_DIR}/Fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SKID_FONT_SOURCE_DIR}/${font} ${SKID_ASSET_DIR}/Fonts/${font}
    DEPENDS ${SKID_FONT_SOURCE_DIR}/${font}
    COMMENT "Copying font ${font}")
  list(APPEND skid_font_outputs ${SKID_ASSET_DIR}/Fonts/${font})
endforeach()
add_custom_target(ui_fonts ALL DEPENDS ${skid_font_outputs})
add_dependencies(engine_ui ui_fonts)
