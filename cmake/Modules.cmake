# skid_engine_module(NAME <mod> DEPS <targets...>)
#   engine_<mod>: a static library of engine/src/<mod>/*.cpp with the public headers.
function(skid_engine_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/src/${M_NAME}/*.cpp)
  add_library(engine_${M_NAME} STATIC ${srcs})
  target_include_directories(engine_${M_NAME}
    PUBLIC ${CMAKE_SOURCE_DIR}/engine/include
    PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  target_link_libraries(engine_${M_NAME} PUBLIC ${M_DEPS})
endfunction()

# skid_test(NAME <exe> SOURCES <files...> DEPS <targets...>)
function(skid_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SKID_ASSETS=${SKID_ASSET_DIR};SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2")
endfunction()

# skid_bench(NAME <exe> SOURCES <files...> DEPS <targets...>)
function(skid_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark Threads::Threads)
endfunction()
