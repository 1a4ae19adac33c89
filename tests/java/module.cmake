# The stand-in SDK: our own Java classes with the names and methods the game calls, each
# recording what it was called with (standin.Calls). Tests put ${SKID_STANDIN_SDK} on the
# class path.
file(GLOB_RECURSE standin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/standin/*.java)
set(SKID_STANDIN_SDK ${CMAKE_BINARY_DIR}/standin_sdk)  # also named by tests/game/sdk_java
skid_java_classes(standin_sdk_classes OUT ${SKID_STANDIN_SDK} SOURCES ${standin_sources})
