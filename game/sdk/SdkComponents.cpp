/*
 * Adds the SDK components to the engine's shared registry in one group, and does nothing when
 * BeginGroup answers false for that group's name.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/LeaderboardPanel.hpp"
#include "sdk/PLAnalysis.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/Screenshot.hpp"

void RegisterSdkComponents() {
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/sdk")) return;
  r.Register<GooglePlaySetting>();
  r.Register<LeaderboardPanel>();
  r.Register<QIVADHelper>();
  r.Register<PLAnalysis>();
  r.Register<Screenshot>();
}
