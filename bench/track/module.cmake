skid_bench(NAME bench_track SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrackBench.cpp DEPS game engine_physics)
if(TARGET skid_trackgen)
  add_dependencies(bench_track skid_trackgen)
endif()
