/*
 * Implements an on/off switch and the group that keeps its members exclusive. A toggle registers
 * with its group while enabled, and Set asks the group whether it may go off and has it turn the
 * others off. The group writes its members' state directly, so switching them off does not pass
 * through Set again.
 */
#include "engine/ui/Toggle.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

namespace engine::ui {

// Load keeps only the referenced objects; their components are looked up here, before OnEnable
// uses the group.
void Toggle::Awake() {
  Selectable::Awake();
  if (GameObject* g = graphicObject_.Get()) graphic = g->GetComponent<Graphic>();
  if (GameObject* g = groupObject_.Get()) group_ = g->GetComponent<ToggleGroup>();
  ShowGraphic();
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = g;
  // Otherwise an Awake that runs later would put the group from the prefab back.
  groupObject_.Reset();
  // An inactive toggle is not registered now; OnEnable does it.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    // Joining a group that already has one on: this one gives way.
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool notify) {
  const bool before = isOn_;
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // isOn_ is already stored, so AnyTogglesOn sees the new state. Switching off the only lit
    // toggle of a strict group finds none on, turns it back on, and fires no event because before
    // equals isOn_.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && before != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !interactable) return;
  SetIsOn(!isOn_);
}

void Toggle::Load(const nlohmann::json& entry, PrefabContext& context) {
  LoadSelectable(entry, context);
  context.Read(entry, "isOn", isOn_);
  GameObject* o = nullptr;
  if (context.ReadObject(entry, "graphic", o)) graphicObject_ = o;
  if (context.ReadObject(entry, "group", o)) groupObject_ = o;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Makes repeated registration harmless, as SetGroup and OnEnable may both do it.
  for (const auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also sweeps out references whose toggle no longer exists.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                 toggles_.end());
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  // A separate list, so a listener that registers or unregisters toggles does not upset a caller's
  // loop.
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.Get()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : Toggles())
    if (t != on && t->isOn_) {
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->isOn_) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn_) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  allowSwitchOff = true;  // so the toggles may all go off
  // With switching off forbidden, Set would turn the last toggle back on.
  for (Toggle* t : Toggles()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  auto on = ActiveToggles();
  auto all = Toggles();
  // A strict group with nothing on lights its first registered toggle; with several on, the first
  // of them stays.
  if (!allowSwitchOff && on.empty() && !all.empty()) {
    all.front()->SetIsOn(true);
    return;
  }
  if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
