file(GLOB skid_ui_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
skid_bench(NAME engine_ui_bench SOURCES ${skid_ui_bench_sources} DEPS engine_ui)
target_compile_definitions(engine_ui_bench PRIVATE SKID_BENCH_ASSET_DIR="${SKID_ASSET_DIR}")
