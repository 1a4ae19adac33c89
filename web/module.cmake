# The page: index.html (from web/shell.html), index.js, index.wasm and index.data, the assets
# packed as preload data that the page downloads with a progress bar.
if(NOT EXISTS ${SKID_HOST_ASSETS}/Scenes)
  message(FATAL_ERROR "no assets in ${SKID_HOST_ASSETS}: build the desktop game first (scripts/build), or pass -DSKID_HOST_ASSETS=DIR")
endif()
set_target_properties(skidline PROPERTIES OUTPUT_NAME index SUFFIX ".html")
# Audio start-up needs these two library functions; the list goes through a file, as a "$" on
# the command line would meet the shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(skidline PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  -sMINIFY_HTML=0
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  "SHELL:--preload-file ${SKID_HOST_ASSETS}@/assets")
set_property(TARGET skidline APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
# emcc's JavaScript steps need Debian's node modules.
set_property(TARGET skidline PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# The packed data follows the assets it is made of.
file(GLOB_RECURSE skid_web_assets CONFIGURE_DEPENDS ${SKID_HOST_ASSETS}/*)
set_property(TARGET skidline APPEND PROPERTY LINK_DEPENDS ${skid_web_assets})
