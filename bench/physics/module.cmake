skid_bench(NAME physics_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp
  DEPS engine_physics)
