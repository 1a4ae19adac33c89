#include "sdk/SdkComponents.hpp"

#include "engine/core/Prefab.hpp"
#include "sdk/GooglePlaySetting.hpp"

void RegisterSdkComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<GooglePlaySetting>("GooglePlaySetting");
}
