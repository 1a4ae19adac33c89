if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
skid_test(NAME game_ui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelEffectsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StartPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SettlementPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectAssetsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScreenTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LeaderboardPanelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/LevelScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CollectPanelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ORBAGameCenterTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenMatchTest.cpp
  DEPS game engine_physics engine_render engine_audio engine_ui PkgConfig::HTTPLIB)
# The screen test reads its example from docs/screens.md.
target_compile_definitions(game_ui_tests PRIVATE SKID_DOCS_DIR="${CMAKE_SOURCE_DIR}/docs")
