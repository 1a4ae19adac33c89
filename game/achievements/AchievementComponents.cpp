/*
 * Registers the achievement panel and row types as one group; BeginGroup turning it down skips
 * both.
 */
#include "GameComponents.hpp"
#include "achievements/AchievementItem.hpp"
#include "achievements/AchievementPanel.hpp"
#include "engine/core/Prefab.hpp"

void RegisterAchievementComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/achievements")) return;
  r.Register<AchievementPanel>();
  r.Register<AchievementItem>();
}
