/*
 * Keeps a number within a range and shows it by moving the anchors of a fill rect and a handle
 * rect, either of which may be absent. Presses and drags go through FollowPointer, which turns a
 * screen position into a 0..1 fraction of the track. Set clamps, stores and draws a value before
 * it tells listeners, so they see the slider already up to date.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

namespace engine::ui {

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range works: minValue 10, maxValue 0 and value 4
  // give (4 - 10) / (0 - 10) = 0.6.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag that stays on the same whole number fires no
  // event.
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* f = fillRect.Get()) {
    // A reversed fill grows from the far edge: t = 0.25 gives anchors 0.75 to 1, with the handle
    // at 0.75.
    f->anchorMin[axis] = reverse ? 1.0f - t : 0.0f;
    f->anchorMax[axis] = reverse ? 1.0f : t;
  }
  if (RectTransform* h = handleRect.Get()) h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1.0f - t : t;
}

void Slider::FollowPointer(Vector2 p) {
  // The track is the area the handle (or the fill) moves in.
  const RectTransform* track = handleRect ? handleRect.Get() : fillRect.Get();
  // Measures the parent, because the handle or fill itself moves with the value; without one, the
  // slider's own rect serves.
  const GameObject* area = track && track->transform()->parent() ? track->transform()->parent()->gameObject() : gameObject();
  const Rect r = RectTransform::NodeOf(area).ScreenRect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const float len = vertical ? r.height() : r.width();
  if (len <= 0.0f) return;
  float t = vertical ? (p.y - r.yMin) / len : (p.x - r.xMin) / len;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (interactable) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (interactable) FollowPointer(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::Load(const nlohmann::json& entry, PrefabContext& context) {
  LoadSelectable(entry, context);
  context.Read(entry, "minValue", minValue);
  context.Read(entry, "maxValue", maxValue);
  context.Read(entry, "wholeNumbers", wholeNumbers);
  std::string s;
  if (context.Read(entry, "direction", s)) {
    if (s == "leftToRight") direction = Direction::LeftToRight;
    else if (s == "rightToLeft") direction = Direction::RightToLeft;
    else if (s == "bottomToTop") direction = Direction::BottomToTop;
    else if (s == "topToBottom") direction = Direction::TopToBottom;
    else context.Error("Slider \"direction\" must be leftToRight, rightToLeft, bottomToTop or topToBottom");
  }
  GameObject* o = nullptr;
  if (context.ReadObject(entry, "fillRect", o)) fillRect = o->GetComponent<RectTransform>();
  if (context.ReadObject(entry, "handleRect", o)) handleRect = o->GetComponent<RectTransform>();
  // The value comes last, once the range, rounding, direction and rects it depends on are in
  // place.
  float v = value_;
  if (context.Read(entry, "value", v)) SetValueWithoutNotify(v);
}

}  // namespace engine::ui
