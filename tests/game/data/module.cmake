skid_test(NAME game_data_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataJsonTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/LoadDataTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ShippedDataTest.cpp
  DEPS game)
# The shipped data are checked where they are authored.
target_compile_definitions(game_data_tests PRIVATE SKID_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
