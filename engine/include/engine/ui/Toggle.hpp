#pragma once
// An on/off switch whose check graphic shows when on, and groups of them of which one is on.
// In a group that does not allow switching off, clicking the toggle that is on leaves it on, and
// switching one on first switches the others off (their onValueChanged runs before its own).
#include <vector>

#include "engine/ui/Selectable.hpp"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
  SKID_COMPONENT(Toggle)
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark: fully shown when on, hidden when off

  bool isOn() const { return isOn_; }
  // Sets the value; onValueChanged runs when it changed.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<GameObject> groupObject_, graphicObject_;  // from the prefab, resolved in Awake
};

class ToggleGroup : public Component {
  SKID_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Switches every other toggle of the group off (with their events).
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Without switch-off: exactly one on (the first, if none or several are).
  void EnsureValidState();

  void Start() override { EnsureValidState(); }
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
