skid_test(NAME game_ui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelEffectsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StartPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SettlementPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectAssetsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScreenTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LeaderboardPanelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/LevelScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CollectPanelTest.cpp
  DEPS game engine_physics engine_render engine_audio engine_ui)
# The screen test reads its example from docs/screens.md.
target_compile_definitions(game_ui_tests PRIVATE SKID_DOCS_DIR="${CMAKE_SOURCE_DIR}/docs")
