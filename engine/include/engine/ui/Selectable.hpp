#pragma once
// Widgets the pointer works: a state tint on their target graphic (normal, pressed, disabled)
// and an interactable switch. A non-interactable widget still catches the pointer (it is drawn
// there) but does nothing with it.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UIEvent.hpp"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // default: the Graphic on the same object

  bool IsInteractable() const { return interactable; }
  bool isPressed() const { return pressed_; }
  // Puts the current state's tint on the target graphic (done every LateUpdate too).
  void ApplyTint();

  bool WantsPress() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }

 protected:
  void LoadSelectable(const nlohmann::json& entry, PrefabContext& context);
  bool pressed_ = false;
};

class Button : public Selectable {
  SKID_COMPONENT(Button)
 public:
  UIEvent<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // What a click does, for code and the autopilot: nothing unless active and interactable.
  void Press();
  void Load(const nlohmann::json& entry, PrefabContext& context) override { LoadSelectable(entry, context); }
};

}  // namespace engine::ui
