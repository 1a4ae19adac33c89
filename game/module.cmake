# The game: one static library of every source below game/, whatever subsystem folder it is in.
file(GLOB_RECURSE skid_game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
# The autopilot's driver decides from a plain view of what a player sees. It is its own library
# with glm alone on its include path, so it cannot include the car's controller, the track or any
# other game or engine header.
list(FILTER skid_game_sources EXCLUDE REGEX "/game/driver/")
file(GLOB skid_driver_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/driver/*.cpp)
add_library(driver STATIC ${skid_driver_sources})
target_include_directories(driver INTERFACE ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(driver PRIVATE glm::glm)
add_library(game STATIC ${skid_game_sources})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(game PUBLIC driver engine_core engine_platform engine_audio engine_physics engine_render engine_ui engine_net engine_java nlohmann_json::nlohmann_json glm::glm)
if(SKID_FUZZ)
  # clang 14 cannot emit this file's icon routine with coverage and both sanitizers at once
  # ("Cannot represent a difference across sections"); the promo rows are not fuzzed through it.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/game/promo/ORBAGameCenterListItem.cpp
    PROPERTIES COMPILE_OPTIONS "-fno-sanitize=fuzzer-no-link")
endif()
