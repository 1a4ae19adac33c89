# Whole-game tests: they run the real executable on the real assets.
if(TARGET skidline)
  file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  skid_test(NAME test_e2e SOURCES ${e2e_tests} DEPS nlohmann_json::nlohmann_json PkgConfig::HTTPLIB)
  add_dependencies(test_e2e skidline)
  # The stand-in SDK is built by tests/java, which comes later in the list of test folders.
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/java/module.cmake)
    add_dependencies(test_e2e standin_sdk_classes)
    target_compile_definitions(test_e2e PRIVATE STANDIN_SDK="${CMAKE_BINARY_DIR}/standin_sdk")
  endif()
  target_compile_definitions(test_e2e PRIVATE SKIDLINE_EXE="$<TARGET_FILE:skidline>")
endif()

# Whole runs in the real scene, in process, driven by input only.
if(TARGET game)
  file(GLOB e2e_scene_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scene/*Test.cpp)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  skid_test(NAME test_e2e_scene SOURCES ${e2e_scene_tests}
            DEPS game engine_physics engine_render engine_audio engine_ui PkgConfig::HTTPLIB)
  target_include_directories(test_e2e_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scene)
  if(TARGET copy_assets)
    add_dependencies(test_e2e_scene copy_assets)
  endif()
endif()
