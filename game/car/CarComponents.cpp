/*
 * Adds the car controller, chase camera and autopilot to the shared component registry, unless
 * BeginGroup turns the group down.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "car/Autopilot.hpp"
#include "car/CameraFollowScript.hpp"
#include "car/CarControllTest.hpp"

void RegisterCarComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/car")) return;
  r.Register<CarControllTest>();
  r.Register<CameraFollowScript>();
  r.Register<Autopilot>();
}
