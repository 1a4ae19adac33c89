if(TARGET game)
  skid_bench(NAME bench_game SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameBench.cpp
    DEPS game engine_physics engine_render engine_audio engine_ui)
  if(TARGET copy_assets)
    add_dependencies(bench_game copy_assets)
  endif()
endif()
