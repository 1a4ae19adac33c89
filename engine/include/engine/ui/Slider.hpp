#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider; with
// wholeNumbers the value is always a whole number. The fill rect's right anchor and the handle's
// anchors follow the value.
#include "engine/ui/Selectable.hpp"

namespace engine::ui {

class Slider : public Selectable {
  SKID_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  bool WantsDrag() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screenPoint);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace engine::ui
