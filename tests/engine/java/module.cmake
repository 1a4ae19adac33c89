# The bridge's tests run in their own executable: a process holds one JVM.
skid_java_classes(bridge_test_classes OUT ${CMAKE_BINARY_DIR}/java_test_classes/bridge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/javasrc/bridgetest/Sample.java)
skid_test(NAME test_engine_java SOURCES ${CMAKE_CURRENT_LIST_DIR}/JavaBridgeTest.cpp DEPS engine_java)
add_dependencies(test_engine_java bridge_test_classes)
target_compile_definitions(test_engine_java PRIVATE BRIDGE_TEST_CLASSES="${CMAKE_BINARY_DIR}/java_test_classes/bridge")
