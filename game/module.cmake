# The game: one static library of every source below game/, whatever subsystem folder it is in.
file(GLOB_RECURSE skid_game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${skid_game_sources})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(game PUBLIC engine_core engine_platform engine_audio engine_physics engine_render engine_ui engine_net engine_java nlohmann_json::nlohmann_json glm::glm)
if(SKID_FUZZ)
  # clang 14 cannot emit this file's icon routine with coverage and both sanitizers at once
  # ("Cannot represent a difference across sections"); the promo rows are not fuzzed through it.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/game/promo/ORBAGameCenterListItem.cpp
    PROPERTIES COMPILE_OPTIONS "-fno-sanitize=fuzzer-no-link")
endif()
