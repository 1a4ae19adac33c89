file(GLOB physics_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_test(NAME test_engine_physics SOURCES ${physics_tests} DEPS engine_physics)
