#include "GameComponents.hpp"
#include "engine/core/Prefab.hpp"
#include "ui/GameSprites.hpp"
#include "ui/ScreenMatch.hpp"
#include "ui/UIEffect.hpp"

void RegisterPanelComponents() {
  GameSprites::Install();  // the screens' prefabs name the game's own sprites
  auto& r = engine::ComponentRegistry::Get();
  if (!r.BeginGroup("game/ui")) return;
  r.Register<UIEffect>();
  r.Register<ScreenMatch>();
}
