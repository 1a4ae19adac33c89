/*
 * Registers the UI component types with the component registry as one named group, so that the
 * registry knows them.
 */
#include "engine/ui/UIComponents.hpp"

#include "engine/core/Prefab.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ClickHandler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine::ui {

void RegisterUIComponents() {
  auto& r = ComponentRegistry::Get();
  // When BeginGroup returns false, none of the types below are registered by this call. A new UI
  // component needs its own Register line after this check.
  if (!r.BeginGroup("engine/ui")) return;
  r.Register<Canvas>();
  r.Register<CanvasScaler>();
  r.Register<RectTransform>();
  r.Register<Image>();
  r.Register<Text>();
  r.Register<Button>();
  r.Register<Toggle>();
  r.Register<ToggleGroup>();
  r.Register<Slider>();
  r.Register<ScrollRect>();
  r.Register<Mask>();
  r.Register<Animation>();
  r.Register<ClickHandler>();
}

}  // namespace engine::ui
