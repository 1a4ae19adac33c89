file(GLOB sdk_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_test(NAME game_sdk_tests SOURCES ${sdk_tests} DEPS game)
