# Net: the HTTP client on libcurl's multi interface; in the browser, on emscripten's fetch.
skid_engine_module(NAME net DEPS engine_core)
if(EMSCRIPTEN)
  target_link_options(engine_net INTERFACE -sFETCH=1)
else()
  find_package(CURL REQUIRED)
  target_link_libraries(engine_net PRIVATE CURL::libcurl)
endif()
