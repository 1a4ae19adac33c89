file(GLOB core_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_test(NAME test_engine_core SOURCES ${core_tests} DEPS engine_core)
