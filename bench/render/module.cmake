skid_bench(NAME render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp DEPS engine_render)
