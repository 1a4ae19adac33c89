file(GLOB track_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
skid_test(NAME game_track_tests SOURCES ${track_tests} DEPS game engine_physics)
# The tests read the pieces the build generates.
if(TARGET skid_trackgen)
  add_dependencies(game_track_tests skid_trackgen)
endif()
