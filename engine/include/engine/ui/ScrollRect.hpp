#pragma once
// A scroll view: dragging moves the content inside the viewport; on release the content keeps
// its speed and slows down (inertia), and if it was pulled past its edges it springs back
// (Elastic) or it never goes past them (Clamped). The viewport should carry a Mask so the
// content is clipped to it. Runs on real time, so it scrolls while the game is paused.
//
// Normalised position: 0 shows the content's left (bottom) end, 1 its right (top) end.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIEvent.hpp"

namespace engine::ui {

class ScrollRect : public Component, public PointerHandler {
  SKID_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: this object
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f; // speed kept after one second
  Vector2 velocity{0.0f};          // screen pixels per second
  UIEvent<Vector2> onValueChanged; // normalised position, when it changes

  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
  void StopMovement() { velocity = Vector2(0.0f); }
  bool isDragging() const { return dragging_; }

  bool WantsDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  struct Bounds {
    Rect view, content;  // screen pixels; content grown to the view's size when smaller
  };
  Bounds GetBounds() const;
  // How far the content, moved by `delta` screen pixels, would have to move back to be in bounds.
  Vector2 Offset(const Bounds& b, Vector2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float v, int axis);
  // Moves the content by screen pixels.
  void MoveContent(Vector2 delta);
  Vector2 ContentScreenPosition() const;
  Vector2 ContentParentScale() const;

  bool dragging_ = false;
  Vector2 pointerStart_{0.0f};
  Vector2 contentStart_{0.0f};  // anchored position at drag start
  Vector2 prevPosition_{0.0f};
  bool hasPrev_ = false;
  Vector2 lastNormalized_{-1.0f};
};

}  // namespace engine::ui
