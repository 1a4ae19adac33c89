# UI tests: every *Test.cpp here goes into one executable.
file(GLOB skid_ui_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
skid_test(NAME engine_ui_tests SOURCES ${skid_ui_test_sources} DEPS engine_ui engine_render)
target_compile_definitions(engine_ui_tests PRIVATE
  SKID_TEST_ASSET_DIR="${SKID_ASSET_DIR}" SKID_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}"
  SKID_TEST_FONT_SOURCE_DIR="${SKID_FONT_SOURCE_DIR}")
if(TARGET skid_fonts)
  add_dependencies(engine_ui_tests skid_fonts)
endif()
target_include_directories(engine_ui_tests PRIVATE /usr/include/stb)
