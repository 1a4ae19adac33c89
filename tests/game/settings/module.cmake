if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
file(GLOB settings_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
skid_test(NAME game_settings_tests SOURCES ${settings_tests}
  DEPS game engine_physics engine_render engine_audio engine_ui PkgConfig::HTTPLIB)
