skid_bench(NAME data_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataBench.cpp DEPS game)
target_compile_definitions(data_bench PRIVATE SKID_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
