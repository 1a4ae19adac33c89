# The browser build played in headless Chromium (label web). Where emscripten or chromium is
# missing it is skipped with a line saying so; elsewhere it builds the page into web/ below this
# build folder (the libraries are cached by scripts/web-deps) and plays it.
add_test(NAME web_browser
  COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run ${CMAKE_BINARY_DIR})
set_tests_properties(web_browser PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 1800 PROCESSORS 4)
