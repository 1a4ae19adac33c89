file(GLOB effects_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
skid_test(NAME game_effects_tests SOURCES ${effects_tests} DEPS game engine_physics engine_render)
# The tests read the generated track materials and the start line's lights.
if(TARGET skid_trackgen)
  add_dependencies(game_effects_tests skid_trackgen)
endif()
