# bench_frames runs the built game as a player would launch it, so it needs the game executable
# and the empty-window baseline beside it.
if(TARGET skidline)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(BASELINE_GLES REQUIRED IMPORTED_TARGET glesv2)
  add_executable(baseline_window ${CMAKE_CURRENT_LIST_DIR}/BaselineWindow.cpp)
  target_link_libraries(baseline_window PRIVATE SDL2::SDL2 PkgConfig::BASELINE_GLES)
  add_executable(bench_frames ${CMAKE_CURRENT_LIST_DIR}/FramesBench.cpp)
  target_link_libraries(bench_frames PRIVATE nlohmann_json::nlohmann_json)
  add_dependencies(bench_frames skidline baseline_window)
endif()
