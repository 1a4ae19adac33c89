#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/PLAnalysis.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/Screenshot.hpp"

void RegisterSdkComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/sdk")) return;
  r.Register<GooglePlaySetting>();
}
