# cargen: one prefab per car of the shipped catalogue, with the paint material, written at build
# time from the descriptions in tools/cargen/Models.cpp. A catalogue car without one fails the build.
add_executable(cargen ${CMAKE_SOURCE_DIR}/tools/cargen/main.cpp ${CMAKE_SOURCE_DIR}/tools/cargen/Models.cpp)
target_link_libraries(cargen PRIVATE engine_render nlohmann_json::nlohmann_json glm::glm)

set(SKID_CARGEN_STAMP ${CMAKE_BINARY_DIR}/tools/cargen/cargen.stamp)
add_custom_command(
  OUTPUT ${SKID_CARGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools/cargen
  COMMAND cargen ${CMAKE_SOURCE_DIR}/assets/Configure/CarCollectJson.json ${SKID_ASSET_DIR} ${SKID_CARGEN_STAMP}
  DEPENDS cargen ${CMAKE_SOURCE_DIR}/assets/Configure/CarCollectJson.json
  COMMENT "Generating car models into ${SKID_ASSET_DIR}/Prefab"
  VERBATIM)
add_custom_target(skid_cargen ALL DEPENDS ${SKID_CARGEN_STAMP})
if(TARGET copy_assets)
  add_dependencies(skid_cargen copy_assets)
endif()
