/*
 * Gives controls their pressed and disabled look and their click. Pointer events set pressed_, and
 * ApplyTint turns it and `interactable` into the target graphic's tint. The tint changes only when
 * ApplyTint runs, so a colour or `interactable` altered elsewhere shows at the next such call.
 */
#include "engine/ui/Selectable.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/ui/ClickHandler.hpp"

namespace engine::ui {

void Selectable::Awake() {
  // A target already chosen is kept; the graphic on the same object is the fallback.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Disabled wins over pressed.
  g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Runs even when not interactable, so a control disabled during a press does not stay pressed.
  pressed_ = false;
  ApplyTint();
}

void Selectable::LoadSelectable(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "interactable", interactable);
  context.Read(entry, "normalColor", normalColor);
  context.Read(entry, "pressedColor", pressedColor);
  context.Read(entry, "disabledColor", disabledColor);
  GameObject* g = nullptr;
  if (context.ReadObject(entry, "targetGraphic", g)) targetGraphic = g->GetComponent<Graphic>();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  // Checked here rather than in OnPointerClick, so a press made from code obeys the same
  // conditions.
  if (!isActiveAndEnabled() || !interactable) return;
  onClick.Invoke();
}

// Returns the existing handler or adds one, so repeated calls share a single component; a null
// object gives null.
ClickHandler* ClickHandler::Get(GameObject* obj) {
  if (!obj) return nullptr;
  if (auto* h = obj->GetComponent<ClickHandler>()) return h;
  return obj->AddComponent<ClickHandler>();
}

}  // namespace engine::ui
