# The browser build (emcc): the libraries come from the sysroot scripts/web-deps builds, the
# assets from a desktop build's asset folder (their generators are desktop programs), and the
# page, its script and the packed data are written to the build folder.
set(SKID_WEB_SYSROOT "$ENV{HOME}/.cache/skidline/web/sysroot" CACHE PATH "The sysroot scripts/web-deps built")
set(SKID_HOST_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "A desktop build's asset folder, packed into the page's data")
if(NOT EXISTS ${SKID_WEB_SYSROOT}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${SKID_WEB_SYSROOT}: run scripts/web-deps")
endif()

# The libraries' own packages, found in the sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH ${SKID_WEB_SYSROOT})
set(SDL2_DIR ${SKID_WEB_SYSROOT}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_mixer_DIR ${SKID_WEB_SYSROOT}/lib/cmake/SDL2_mixer CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()
set(BULLET_INCLUDE_DIR ${SKID_WEB_SYSROOT}/include/bullet CACHE PATH "" FORCE)
set(BULLET_COLLISION_LIBRARY ${SKID_WEB_SYSROOT}/lib/libBulletCollision.a CACHE FILEPATH "" FORCE)
set(BULLET_MATH_LIBRARY ${SKID_WEB_SYSROOT}/lib/libLinearMath.a CACHE FILEPATH "" FORCE)
# Bullet's find module insists on the dynamics libraries, which the game never links.
set(BULLET_DYNAMICS_LIBRARY ${BULLET_COLLISION_LIBRARY} CACHE FILEPATH "" FORCE)
set(BULLET_SOFTBODY_LIBRARY ${BULLET_COLLISION_LIBRARY} CACHE FILEPATH "" FORCE)

# Header-only libraries, copied into the sysroot (the system's include folder must not reach
# emcc: its C library is another one).
set(skid_web_configs ${CMAKE_BINARY_DIR}/web-cmake)
foreach(pkg nlohmann_json glm)
  set(tgt ${pkg}::${pkg})
  file(WRITE ${skid_web_configs}/${pkg}/${pkg}Config.cmake
    "if(NOT TARGET ${tgt})\n  add_library(${tgt} INTERFACE IMPORTED)\n"
    "  set_target_properties(${tgt} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SKID_WEB_SYSROOT}/include)\nendif()\n")
  set(${pkg}_DIR ${skid_web_configs}/${pkg} CACHE PATH "" FORCE)
endforeach()

# GL ES 3 and EGL are emscripten's own (WebGL2 underneath): empty pkg-config entries stand for
# the desktop packages.
set(skid_web_pc ${CMAKE_BINARY_DIR}/web-pkgconfig)
file(MAKE_DIRECTORY ${skid_web_pc})
foreach(pc glesv2 egl)
  file(WRITE ${skid_web_pc}/${pc}.pc "Name: ${pc}\nDescription: emscripten's own\nVersion: 3.0\nLibs:\nCflags:\n")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${skid_web_pc})
set(ENV{PKG_CONFIG_PATH} "")

# C++20 coroutines: the bundled C++ library keeps them in <experimental/coroutine>.
add_compile_options(-isystem ${CMAKE_SOURCE_DIR}/web/include -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
