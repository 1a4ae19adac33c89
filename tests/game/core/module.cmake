skid_test(NAME game_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlobalTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PrefsInitializeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GameManagerTest.cpp
  DEPS game)
