skid_test(NAME test_game_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioManagerTest.cpp DEPS game)
