/*
 * Registers the daily sign-in panel, or nothing when BeginGroup returns false.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "signin/DailySignPanel.hpp"

void RegisterSigninComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/signin")) return;
  r.Register<DailySignPanel>();
}
