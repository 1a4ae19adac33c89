# Net: the HTTP client on libcurl's multi interface.
find_package(CURL REQUIRED)
skid_engine_module(NAME net DEPS engine_core)
target_link_libraries(engine_net PRIVATE CURL::libcurl)
