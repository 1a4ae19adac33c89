# The game's SDK code against a real JVM with the stand-in SDK (tests/java) on the class path.
# Own executables: a process holds one JVM, and the second one runs with a class missing.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
skid_test(NAME game_sdk_java_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SdkJavaTest.cpp
  DEPS game engine_render PkgConfig::HTTPLIB)
add_dependencies(game_sdk_java_tests standin_sdk_classes)
target_compile_definitions(game_sdk_java_tests PRIVATE STANDIN_SDK="${CMAKE_BINARY_DIR}/standin_sdk")

# The same stand-in without the banner manager: the environment check must answer false.
file(GLOB_RECURSE standin_partial CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/java/standin/*.java)
list(FILTER standin_partial EXCLUDE REGEX "/banner/")
skid_java_classes(standin_sdk_partial_classes OUT ${CMAKE_BINARY_DIR}/standin_sdk_partial SOURCES ${standin_partial})
skid_test(NAME game_sdk_java_partial_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SdkJavaPartialTest.cpp DEPS game)
add_dependencies(game_sdk_java_partial_tests standin_sdk_partial_classes)
target_compile_definitions(game_sdk_java_partial_tests PRIVATE STANDIN_SDK="${CMAKE_BINARY_DIR}/standin_sdk_partial")
