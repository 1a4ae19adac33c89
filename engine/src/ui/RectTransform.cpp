/*
 * Works out where UI rectangles land on the screen. NodeOf climbs from an object to its topmost
 * canvas, or to the scene root if there is none, then comes back down, with ChildNode deriving
 * each node from its parent's. A node carries size, pivot, origin and scale, from which ScreenRect
 * gives pixels. Nothing is cached, so a result reflects the transforms at the time of the call,
 * and each query costs a walk up the hierarchy.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
  // Rectangles that do not touch collapse to zero size instead of turning inside out: 0..10 and
  // 20..30 give 20..20.
  if (r.xMax < r.xMin) r.xMax = r.xMin;
  if (r.yMax < r.yMin) r.yMax = r.yMin;
  return r;
}

Rect RectNode::ScreenRect() const {
  const Rect l = LocalRect();
  Vector2 a = LocalToScreen({l.xMin, l.yMin}), b = LocalToScreen({l.xMax, l.yMax});
  // A negative scale mirrors; the rectangle itself stays ordered.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Vector2 RectNode::ScreenToLocal(Vector2 p) const {
  Vector2 d = p - origin;
  // An axis scaled to zero has no inverse, so it maps to 0 rather than dividing by zero.
  return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

void RectTransform::Stretch() {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  sizeDelta = Vector2(0.0f);
  anchoredPosition = Vector2(0.0f);
}

Vector2 RectTransform::size() const { return Node().size; }

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float s) {
  const Transform* p = transform()->parent();
  const Vector2 parentSize = p ? NodeOf(p->gameObject()).size : Vector2(0.0f);
  const int i = horizontal ? 0 : 1;
  // Solves size = anchor span * parent size + sizeDelta for sizeDelta: with a parent of 400,
  // anchors 0.25 and 0.75 and a wanted size of 250, it is 250 - 200 = 50.
  sizeDelta[i] = s - (anchorMax[i] - anchorMin[i]) * parentSize[i];
}

RectNode RectTransform::Node() const { return NodeOf(gameObject()); }

RectNode RectTransform::ChildNode(const RectNode& parent, const GameObject* child) {
  return ChildNode(parent, child, child->GetComponent<RectTransform>());
}

// Works in the parent's local units up to the pivot point, then converts that point to the screen.
// The pivot becomes the child's origin, so its scale acts around it.
RectNode RectTransform::ChildNode(const RectNode& parent, const GameObject* child, const RectTransform* rt) {
  const Transform* t = child->transform();
  const Vector3& lp = t->localPosition();
  const Vector3& ls = t->localScale();
  const Rect pr = parent.LocalRect();
  const Vector2 pmin{pr.xMin, pr.yMin};
  RectNode n;
  Vector2 pivotLocal;
  if (rt) {
    const Vector2 aMin = pmin + rt->anchorMin * parent.size;
    const Vector2 aMax = pmin + rt->anchorMax * parent.size;
    n.size = (rt->anchorMax - rt->anchorMin) * parent.size + rt->sizeDelta;
    n.pivot = rt->pivot;
    // The pivot picks a point between the anchors, and anchoredPosition shifts it: if the parent's
    // left edge is at -200, both x anchors are 0 and the shift is 10, the result is -190.
    pivotLocal = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  } else {
    // An object without a RectTransform takes on its parent's full area, so rectangles below it
    // still have something to anchor to.
    n.size = parent.size;
    n.pivot = Vector2(0.5f);
    pivotLocal = pmin + parent.size * 0.5f;
  }
  // The transform's own local position is added on top of the anchored one.
  pivotLocal += Vector2(lp.x, lp.y);
  n.origin = parent.LocalToScreen(pivotLocal);
  n.scale = parent.scale * Vector2(ls.x, ls.y);
  return n;
}

RectNode RectTransform::NodeOf(const GameObject* obj) {
  // The chain from the root-most canvas (or the scene root) down to obj.
  std::vector<const GameObject*> chain;
  const GameObject* canvasObj = nullptr;
  for (const Transform* t = obj->transform(); t; t = t->parent()) {
    chain.push_back(t->gameObject());
    // The climb goes on after a hit, so the last and topmost canvas wins and nested ones count as
    // ordinary nodes.
    if (t->gameObject()->GetComponent<Canvas>()) canvasObj = t->gameObject();
  }
  RectNode n;
  size_t start = chain.size();
  const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  if (canvasObj) {
    const float k = canvasObj->GetComponent<Canvas>()->scaleFactor();
    n.scale = Vector2(k);
    // Canvas units times scale must cover the screen: 1920 pixels at k = 1.5 is 1280 units.
    n.size = Vector2(sw / k, sh / k);
    n.origin = Vector2(sw * 0.5f, sh * 0.5f);
    start = static_cast<size_t>(std::find(chain.begin(), chain.end(), canvasObj) - chain.begin());
  } else {
    // No canvas: the screen in pixels is the parent of the top object.
    n.size = Vector2(sw, sh);
    n.origin = Vector2(sw * 0.5f, sh * 0.5f);
    n = ChildNode(n, chain.back());
    start = chain.size() - 1;
  }
  // The chain runs from child to root, so this counts down from just below the start to obj at
  // index 0. If obj is the canvas itself, the loop does not run.
  for (size_t i = start; i-- > 0;) n = ChildNode(n, chain[i]);
  return n;
}

void RectTransform::Load(const nlohmann::json& entry, PrefabContext& context) {
  bool stretch = false;
  // Applied first, so explicit anchors, position or size in the same entry override the stretched
  // defaults.
  if (context.Read(entry, "stretch", stretch) && stretch) Stretch();
  context.Read(entry, "anchorMin", anchorMin);
  context.Read(entry, "anchorMax", anchorMax);
  context.Read(entry, "pivot", pivot);
  context.Read(entry, "anchoredPosition", anchoredPosition);
  context.Read(entry, "sizeDelta", sizeDelta);
}

}  // namespace engine::ui
