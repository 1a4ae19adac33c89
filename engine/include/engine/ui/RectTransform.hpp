#pragma once
// Layout of a UI object inside its parent's rectangle. The object's Transform still counts:
// its local position (x, y) is added after anchoring, in canvas units, so a panel parked at
// local position (9999, 9999) leaves the screen and one put back at (0, 0) sits where its
// anchors say; its local scale (x, y) scales the rectangle about the pivot, so tweening scale y
// to 0 folds a panel flat. Rotation is ignored: UI rectangles stay axis aligned.
//
// Units: canvas units (the reference resolution's pixels) locally; screen pixels, origin
// bottom-left as engine::Input reports the pointer, for world rectangles.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
  bool Empty() const { return xMax <= xMin || yMax <= yMin; }
  Rect Intersect(const Rect& o) const;
};

// Where an object's local space lands on the screen: screen = origin + scale * local, with the
// local origin at the object's pivot.
struct RectNode {
  Vector2 origin{0.0f};  // screen pixels of the pivot
  Vector2 scale{1.0f};   // screen pixels per canvas unit (canvas scale times the local scales)
  Vector2 size{0.0f};    // canvas units
  Vector2 pivot{0.5f};
  Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
  Rect ScreenRect() const;
  Vector2 LocalToScreen(Vector2 p) const { return origin + scale * p; }
  Vector2 ScreenToLocal(Vector2 p) const;
  bool operator==(const RectNode&) const = default;
};

class RectTransform : public Component {
  SKID_COMPONENT(RectTransform)
 public:
  Vector2 anchorMin{0.5f};         // fractions of the parent's rect
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};             // fraction of own rect
  Vector2 anchoredPosition{0.0f};  // canvas units, pivot from the anchors' reference point
  Vector2 sizeDelta{100.0f};       // canvas units added to the anchors' span

  // Anchors to the parent's whole rect with no margin.
  void Stretch();
  // Size in canvas units (before local scales).
  Vector2 size() const;
  // Node and rectangle on the screen, through the parent chain up to the canvas.
  RectNode Node() const;
  Rect WorldRect() const { return Node().ScreenRect(); }
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // The node of a child inside `parent`. An object without a RectTransform fills its parent.
  static RectNode ChildNode(const RectNode& parent, const GameObject* child);
  // The same with the child's RectTransform (or null) already found.
  static RectNode ChildNode(const RectNode& parent, const GameObject* child, const RectTransform* rt);
  // Node of any UI object: its canvas's node, then down the chain. A tree without a canvas uses
  // the current screen as its root.
  static RectNode NodeOf(const GameObject* obj);

  void Load(const nlohmann::json& entry, PrefabContext& context) override;
};

}  // namespace engine::ui
