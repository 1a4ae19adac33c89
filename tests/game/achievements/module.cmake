file(GLOB achievements_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
skid_test(NAME game_achievements_tests SOURCES ${achievements_tests}
  DEPS game engine_physics engine_render engine_audio engine_ui)
target_include_directories(game_achievements_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/ui)
