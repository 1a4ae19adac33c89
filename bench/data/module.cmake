skid_bench(NAME bench_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataBench.cpp DEPS game)
target_compile_definitions(bench_data PRIVATE SKID_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
