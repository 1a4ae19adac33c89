#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "sdk/GooglePlaySetting.hpp"

void RegisterSdkComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/sdk")) return;
  r.Register<GooglePlaySetting>();
}
