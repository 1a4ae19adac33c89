# Whole-game tests: they run the real executable on the real assets.
if(TARGET skidline)
  file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
  skid_test(NAME test_e2e SOURCES ${e2e_tests} DEPS nlohmann_json::nlohmann_json)
  add_dependencies(test_e2e skidline)
  target_compile_definitions(test_e2e PRIVATE SKIDLINE_EXE="$<TARGET_FILE:skidline>")
endif()
