# Audio: clips, the sources' playback clocks, and the outputs (SDL2_mixer, or none).
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
skid_engine_module(NAME audio DEPS engine_core nlohmann_json::nlohmann_json)
target_link_libraries(engine_audio PRIVATE SDL2::SDL2 Threads::Threads)
if(EMSCRIPTEN)
  target_link_libraries(engine_audio PRIVATE SDL2_mixer::SDL2_mixer)
else()
  # Only the header: the mixer is opened when a sound device is first wanted (see SdlMixerOutput.cpp).
  target_include_directories(engine_audio PRIVATE
    $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(engine_audio PRIVATE ${CMAKE_DL_LIBS})
endif()
# Effects are Ogg Vorbis decoded into memory: libvorbisfile here, the mixer's own decoder in the
# browser build.
if(NOT EMSCRIPTEN)
  pkg_check_modules(VORBISDEC REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
  target_link_libraries(engine_audio PRIVATE PkgConfig::VORBISDEC)
endif()
