#pragma once
// Passes a click on its object to a delegate, for things that are clicked but are not buttons
// (the level tiles).
#include "engine/ui/ClickHandler.hpp"

class PointerClickListener : public engine::ui::ClickHandler {
  SKID_COMPONENT(PointerClickListener)
 public:
  // The listener on `obj`, added if there is none.
  static PointerClickListener* Get(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* l = obj->GetComponent<PointerClickListener>()) return l;
    return obj->AddComponent<PointerClickListener>();
  }
};
