/*
 * Registers the level screens' component types with the engine's registry.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"
#include "ui/level/CheckPointItem.hpp"
#include "ui/level/PointerClickListener.hpp"

void RegisterLevelScreenComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // When BeginGroup returns false the function leaves without registering anything, so the group
  // is taken whole or not at all.
  if (!r.BeginGroup("game/ui/level")) return;
  r.Register<CheckPointPanel>();
  r.Register<CheckPointItem>();
  r.Register<PointerClickListener>();
  r.Register<CheckPointRunningPanel>();
  r.Register<CheckPointContinuePanel>();
  r.Register<CheckPointSettlementPanel>();
}
