/*
 * Registers the UI toolkit's component types and then the game's own under the names that prefab
 * and scene files use, and installs the game's sprites; call it before loading a file that names
 * any of them.
 */
#include "ui/ScreenComponents.hpp"

#include "effects/ComboEffect.hpp"
#include "effects/NewBestScoreEffect.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/ui/UIComponents.hpp"
#include "ui/GameSprites.hpp"
#include "ui/UIEffect.hpp"
#include "ui/endless/CountDown.hpp"
#include "ui/endless/StartPanel.hpp"

void RegisterScreenComponents() {
  engine::ui::RegisterUIComponents();
  GameSprites::Install();  // the screens' prefabs name the game's own sprites
  auto& r = engine::ComponentRegistry::Get();
  r.Register<UIEffect>("UIEffect");
  r.Register<StartPanel>("StartPanel");
  r.Register<CountDown>("CountDown");
  r.Register<ComboEffect>("ComboEffect");
  r.Register<NewBestScoreEffect>("NewBestScoreEffect");
}
