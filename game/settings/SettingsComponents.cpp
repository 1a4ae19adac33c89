#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "settings/GDPRPanel.hpp"

void RegisterSettingsComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/settings")) return;
  r.Register<GDPRPanel>();
}
