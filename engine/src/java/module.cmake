# Java bridge: JNI over a JVM loaded at run time, so a build that does not start one pays
# nothing. The JDK is the one `javac` belongs to (JAVA_HOME follows from it).
find_program(SKID_JAVAC javac REQUIRED)
file(REAL_PATH ${SKID_JAVAC} skid_javac_real)
get_filename_component(skid_java_bin ${skid_javac_real} DIRECTORY)
get_filename_component(SKID_JAVA_HOME ${skid_java_bin} DIRECTORY)
if(NOT EXISTS ${SKID_JAVA_HOME}/include/jni.h)
  message(FATAL_ERROR "no jni.h below ${SKID_JAVA_HOME} (the JDK of ${SKID_JAVAC}); run scripts/setup")
endif()

skid_engine_module(NAME java DEPS engine_core ${CMAKE_DL_LIBS})
target_include_directories(engine_java PRIVATE ${SKID_JAVA_HOME}/include ${SKID_JAVA_HOME}/include/linux)
target_compile_definitions(engine_java PRIVATE SKID_JAVA_HOME="${SKID_JAVA_HOME}")

# The bridge's own two Java classes, compiled and embedded in the library.
set(skid_bridge_names NativeHandler NativeRunnable)
string(JOIN "," skid_bridge_list ${skid_bridge_names})
set(skid_bridge_sources)
foreach(n IN LISTS skid_bridge_names)
  list(APPEND skid_bridge_sources ${CMAKE_CURRENT_LIST_DIR}/bridge/org/skidline/bridge/${n}.java)
endforeach()
set(skid_bridge_out ${CMAKE_BINARY_DIR}/java_bridge)
add_custom_command(
  OUTPUT ${skid_bridge_out}/BridgeClasses.cpp
  COMMAND ${SKID_JAVAC} --release 11 -nowarn -d ${skid_bridge_out}/classes ${skid_bridge_sources}
  COMMAND ${CMAKE_COMMAND} -DCLASSES_DIR=${skid_bridge_out}/classes -DNAMES=${skid_bridge_list}
          -DOUT=${skid_bridge_out}/BridgeClasses.cpp -P ${CMAKE_SOURCE_DIR}/cmake/EmbedClasses.cmake
  DEPENDS ${skid_bridge_sources} ${CMAKE_SOURCE_DIR}/cmake/EmbedClasses.cmake
  COMMENT "Compiling the Java bridge classes")
target_sources(engine_java PRIVATE ${skid_bridge_out}/BridgeClasses.cpp)

# skid_java_classes(<target> OUT <dir> SOURCES <files...>)
#   Compiles Java sources into <dir> with the JDK's javac; <target> is up to date once they are.
function(skid_java_classes target)
  cmake_parse_arguments(J "" "OUT" "SOURCES" ${ARGN})
  set(stamp ${J_OUT}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${J_OUT}
    COMMAND ${SKID_JAVAC} --release 11 -nowarn -encoding UTF-8 -d ${J_OUT} ${J_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${J_SOURCES}
    COMMENT "Compiling Java classes for ${target}")
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
