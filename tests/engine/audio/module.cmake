skid_test(NAME audio_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AudioVoiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioClipTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioSourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SdlMixerOutputTest.cpp
  DEPS engine_audio SDL2_mixer::SDL2_mixer SDL2::SDL2)

# Without the mixer linked, as the game has it.
skid_test(NAME audio_loading_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/MixerLoadingTest.cpp DEPS engine_audio)

# The generated clips are checked only where the build makes them.
if(TARGET skid_sounds)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
  skid_test(NAME audio_clips_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeneratedClipsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/OggClipTest.cpp
      ${CMAKE_SOURCE_DIR}/tools/sounds/Ogg.cpp ${CMAKE_SOURCE_DIR}/tools/sounds/Recipes.cpp
      ${CMAKE_SOURCE_DIR}/tools/sounds/Effects.cpp ${CMAKE_SOURCE_DIR}/tools/sounds/Music.cpp
      ${CMAKE_SOURCE_DIR}/tools/sounds/Synth.cpp
    DEPS engine_audio engine_core PkgConfig::VORBISFILE SDL2_mixer::SDL2_mixer SDL2::SDL2)
  target_include_directories(audio_clips_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/sounds)
  add_dependencies(audio_clips_test skid_sounds)
  target_compile_definitions(audio_clips_test PRIVATE SOUNDGEN_EXE="$<TARGET_FILE:soundgen>"
    BUILD_ASSETS_DIR="${SKID_ASSET_DIR}")
endif()
