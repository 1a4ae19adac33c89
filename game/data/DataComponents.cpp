/*
 * Adds LoadData to the component registry, provided BeginGroup accepts its group.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "data/LoadData.hpp"

void RegisterDataComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/data")) return;
  r.Register<LoadData>();
}
