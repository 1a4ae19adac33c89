# soundgen: the game's sound effects and music, synthesised at build time into assets/Sounds.
add_executable(soundgen
  ${CMAKE_SOURCE_DIR}/tools/sounds/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/Synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/Effects.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/Music.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/Recipes.cpp
  ${CMAKE_SOURCE_DIR}/tools/sounds/Ogg.cpp)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(soundgen PRIVATE Threads::Threads PkgConfig::VORBISENC)

# The clip names (UTF-8, spaces, parentheses) live only in the program's table; the build
# tracks the set through one stamp file, so no name ever passes through CMake or a shell.
set(SKID_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/tools/sounds/sounds.stamp)
add_custom_command(
  OUTPUT ${SKID_SOUNDS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools/sounds
  COMMAND soundgen ${SKID_ASSET_DIR}/Sounds ${SKID_SOUNDS_STAMP}
  DEPENDS soundgen
  COMMENT "Synthesising sounds into ${SKID_ASSET_DIR}/Sounds"
  VERBATIM)
add_custom_target(skid_sounds ALL DEPENDS ${SKID_SOUNDS_STAMP})
