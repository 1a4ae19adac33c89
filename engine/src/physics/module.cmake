# Collision only: the car is moved by hand, so Bullet's dynamics are not linked.
find_package(Bullet REQUIRED)
skid_engine_module(NAME physics DEPS engine_core glm::glm)
target_include_directories(engine_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(engine_physics PRIVATE ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})
