/*
 * Registers the list screen and its row as components, unless BeginGroup turns the group down.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "promo/ORBAGameCenter.hpp"
#include "promo/ORBAGameCenterListItem.hpp"

void RegisterPromoComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/promo")) return;
  r.Register<ORBAGameCenter>();
  r.Register<ORBAGameCenterListItem>();
}
