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
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<RectTransform>("RectTransform");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<Slider>("Slider");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<Mask>("Mask");
  r.Register<Animation>("Animation");
  r.Register<ClickHandler>("ClickHandler");
}

}  // namespace engine::ui
