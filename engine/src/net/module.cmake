# Net: the HTTP client on libcurl's multi interface; in the browser, on emscripten's fetch.
skid_engine_module(NAME net DEPS engine_core)
if(EMSCRIPTEN)
  target_link_options(engine_net INTERFACE -sFETCH=1)
else()
  # Only the header: the library is opened at the first request (see Http.cpp).
  find_package(CURL REQUIRED)
  target_include_directories(engine_net PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(engine_net PRIVATE ${CMAKE_DL_LIBS})
endif()
