find_package(SDL2 REQUIRED)
skid_engine_module(NAME platform DEPS engine_core SDL2::SDL2)
