# bench_package measures the built game as shipped: the executable (stripped) and its assets.
if(TARGET skidline)
  add_executable(bench_package ${CMAKE_CURRENT_LIST_DIR}/PackageBench.cpp)
  add_dependencies(bench_package skidline)
endif()
