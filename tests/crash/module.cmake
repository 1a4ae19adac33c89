# Kills at random moments of saving; label "crash" (ctest -L crash), a minute or two.
if(TARGET skidline AND TARGET game)
  add_executable(test_crash ${CMAKE_CURRENT_LIST_DIR}/KillTest.cpp)
  target_link_libraries(test_crash PRIVATE game GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(test_crash PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/e2e)
  target_compile_definitions(test_crash PRIVATE SKIDLINE_EXE="$<TARGET_FILE:skidline>")
  add_dependencies(test_crash skidline)
  gtest_discover_tests(test_crash DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS crash TIMEOUT 300
               ENVIRONMENT "SKID_ASSETS=${SKID_ASSET_DIR};SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2")
endif()
