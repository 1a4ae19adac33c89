#include "effects/EffectComponents.hpp"

#include "effects/NengLiangKuaiEffect.hpp"
#include "effects/QiDianEffect.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/core/Prefab.hpp"

void RegisterEffectComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<TrackEffect>("TrackEffect");
  r.Register<QiDianEffect>("QiDianEffect");
  r.Register<NengLiangKuaiEffect>("NengLiangKuaiEffect");
}
