#pragma once
// Forwards a click on its object (press and release on it) to a function, for game components
// that react to clicks on things that are not buttons.
#include <functional>

#include "engine/ui/EventSystem.hpp"
#include "engine/core/Component.hpp"

namespace engine::ui {

class ClickHandler : public Component, public PointerHandler {
  SKID_COMPONENT(ClickHandler)
 public:
  std::function<void(GameObject*)> onClick;

  // The handler on `obj`, added if there is none.
  static ClickHandler* Get(GameObject* obj);

  bool WantsPress() const override { return true; }
  void OnPointerClick(const PointerEventData& e) override {
    if (onClick) onClick(gameObject());
  }
};

}  // namespace engine::ui
