# The UI toolkit: canvas, widgets, fonts and text layout. Every .cpp under engine/src/ui is part
# of it (skid_engine_module globs), so widgets are added by dropping files in.
skid_engine_module(NAME ui DEPS engine_core engine_render Threads::Threads)
# stb lives in /usr/include/stb; its implementations are compiled once, privately, in FontStb.cpp.
target_include_directories(engine_ui PRIVATE /usr/include/stb)

# The UI fonts come from the system's DejaVu package; tools/fonts cuts them down into the assets.
set(SKID_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans*.ttf are")
