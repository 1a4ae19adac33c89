# Rendering: GL device (EGL surfaceless, SDL2 window, or none), GPU resources, materials, the
# frame queue, mesh builders, generated textures, and the scene components that feed them.
# Both from pkg-config (libgles-dev, libegl-dev): CMake's FindOpenGL also wants desktop GL's
# libOpenGL, which a machine with only the ES packages does not have.
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_package(SDL2 REQUIRED)
skid_engine_module(NAME render DEPS engine_core PkgConfig::GLES PkgConfig::EGL SDL2::SDL2
  nlohmann_json::nlohmann_json glm::glm)
target_include_directories(engine_render SYSTEM PRIVATE /usr/include/stb)
