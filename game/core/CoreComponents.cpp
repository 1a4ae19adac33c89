/*
 * Makes GameManager known to the component registry when BeginGroup accepts its group.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "core/GameManager.hpp"

void RegisterCoreComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/core")) return;
  r.Register<GameManager>();
}
