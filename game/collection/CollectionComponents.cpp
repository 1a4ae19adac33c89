/*
 * Registers the CollectPanel component under its group, provided BeginGroup accepts that group.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "collection/CollectPanel.hpp"

void RegisterCollectionComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/collection")) return;
  r.Register<CollectPanel>();
}
