# Rendering: GL device (EGL surfaceless, SDL2 window, or none), GPU resources, materials, the
# frame queue, mesh builders, generated textures, and the scene components that feed them.
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
find_package(OpenGL REQUIRED COMPONENTS EGL)
find_package(SDL2 REQUIRED)
skid_engine_module(NAME render DEPS engine_core PkgConfig::GLES OpenGL::EGL SDL2::SDL2
  nlohmann_json::nlohmann_json glm::glm)
target_include_directories(engine_render SYSTEM PRIVATE /usr/include/stb)
