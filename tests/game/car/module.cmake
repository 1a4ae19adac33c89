skid_test(NAME game_car_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CarMotionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CarRulesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CarRunTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameTimerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CameraFollowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AutopilotTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PlayerDriverTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CarModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SweepTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LevelUpPullTest.cpp
  DEPS game engine_physics engine_render engine_audio)

# An hour of simulated play; label "soak" so it can be run alone (ctest -L soak).
add_executable(game_soak_tests ${CMAKE_CURRENT_LIST_DIR}/SoakTest.cpp)
target_link_libraries(game_soak_tests PRIVATE game engine_physics engine_render engine_audio
                      GTest::gtest GTest::gtest_main Threads::Threads)
target_include_directories(game_soak_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# Sanitized builds play the hour several times slower.
set(soak_timeout 120)
if(CMAKE_CXX_FLAGS MATCHES "sanitize=")
  set(soak_timeout 1500)
endif()
gtest_discover_tests(game_soak_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS soak TIMEOUT ${soak_timeout}
             ENVIRONMENT "SKID_ASSETS=${SKID_ASSET_DIR};SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2")

# The car generator's refusal of a catalogue car without a model.
if(TARGET cargen)
  add_dependencies(game_car_tests cargen)
  target_compile_definitions(game_car_tests PRIVATE CARGEN_EXE="$<TARGET_FILE:cargen>")
endif()

# The autopilot's driver is built without the game's or the engine's headers: a source that
# includes the car's controller with the driver's settings must fail to build.
add_library(driver_reach_probe OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/DriverReachProbe.cpp)
target_include_directories(driver_reach_probe PRIVATE $<TARGET_PROPERTY:driver,INCLUDE_DIRECTORIES>)
target_link_libraries(driver_reach_probe PRIVATE $<TARGET_PROPERTY:driver,LINK_LIBRARIES>)
add_test(NAME DriverCannotIncludeTheCarController
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target driver_reach_probe)
# It passes only on the compiler's "not found" for that header (gcc's or clang's words): a probe
# that failed to build for any other reason proves nothing.
set_tests_properties(DriverCannotIncludeTheCarController PROPERTIES PASS_REGULAR_EXPRESSION
  "car/CarControllTest\\.hpp: No such file or directory|'car/CarControllTest\\.hpp' file not found")
