skid_bench(NAME bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp DEPS engine_render)
