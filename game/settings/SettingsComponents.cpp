/*
 * Registers the consent dialog and the settings screen as one group, unless BeginGroup refuses it.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "settings/GDPRPanel.hpp"
#include "settings/SettingPanel.hpp"

void RegisterSettingsComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/settings")) return;
  r.Register<GDPRPanel>();
  r.Register<SettingPanel>();
}
