file(GLOB skid_ui_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_bench(NAME bench_ui SOURCES ${skid_ui_bench_sources} DEPS engine_ui)
target_compile_definitions(bench_ui PRIVATE SKID_BENCH_FONT_SOURCE_DIR="${SKID_FONT_SOURCE_DIR}")
