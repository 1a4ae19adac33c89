skid_bench(NAME bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp DEPS engine_render)
skid_bench(NAME bench_render_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp
  DEPS engine_render engine_core nlohmann_json::nlohmann_json)
