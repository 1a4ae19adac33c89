/*
 * Enters the effect component types in the engine's shared registry, as one named group.
 */
#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "effects/ComboEffect.hpp"
#include "effects/ComboRotateEffect.hpp"
#include "effects/NengLiangKuaiEffect.hpp"
#include "effects/NewBestScoreEffect.hpp"
#include "effects/QiDianEffect.hpp"
#include "effects/ThemeManager.hpp"
#include "effects/ThemeSwaps.hpp"
#include "effects/TrackEffect.hpp"

void RegisterEffectComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // When the registry declines the group, the whole list is skipped, so a new effect type has to
  // be registered below this check.
  if (!r.BeginGroup("game/effects")) return;
  r.Register<TrackEffect>();
  r.Register<QiDianEffect>();
  r.Register<NengLiangKuaiEffect>();
  r.Register<ComboEffect>();
  r.Register<NewBestScoreEffect>();
  r.Register<ComboRotateEffect>();
  r.Register<ThemeManager>();
  r.Register<TextureSwapComp>();
  r.Register<ColorSwapComp>();
}
