skid_bench(NAME bench_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp DEPS engine_core)
