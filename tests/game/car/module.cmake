skid_test(NAME game_car_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CarMotionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CarRulesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CarRunTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameTimerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CameraFollowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AutopilotTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CarModelTest.cpp
  DEPS game engine_physics engine_render engine_audio)
