pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB net_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_test(NAME test_engine_net SOURCES ${net_tests} DEPS engine_net PkgConfig::HTTPLIB)
