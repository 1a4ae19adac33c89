skid_test(NAME engine_platform_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DeviceServicesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppFocusTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SdlEventsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClassicNumbersTest.cpp DEPS engine_platform SDL2::SDL2)
