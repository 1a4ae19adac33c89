skid_test(NAME render_mesh_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeshBuildersTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageTest.cpp
  DEPS engine_render nlohmann_json::nlohmann_json)
skid_test(NAME render_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderTest.cpp
  DEPS engine_render nlohmann_json::nlohmann_json)
skid_test(NAME render_scene_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SceneRenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SkidTrailTest.cpp
  DEPS engine_render engine_core nlohmann_json::nlohmann_json)
