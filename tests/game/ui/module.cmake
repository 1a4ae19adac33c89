skid_test(NAME game_ui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelEffectsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StartPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EffectAssetsTest.cpp
  DEPS game engine_physics engine_render engine_audio engine_ui)
