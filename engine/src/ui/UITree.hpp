#pragma once
// The walk is public (state dumps use it); kept here so the toolkit's own includes stay short.
#include "engine/core/GameObject.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/UITree.hpp"

namespace engine::ui {

// What a component is to the UI, found once per component type: the walk meets the same few
// types on every object of every frame, and a dynamic_cast that fails climbs the type's whole
// hierarchy.
enum UIRole : unsigned { kUIRect = 1, kUIMask = 2, kUIGraphic = 4, kUIParticles = 8 };
unsigned UIRoleOf(const Component& c);

// The object's first live RectTransform, or null.
inline const RectTransform* RectOf(const GameObject* obj) {
  for (const auto& c : obj->components())
    if ((UIRoleOf(*c) & kUIRect) && !c->IsDestroyed()) return static_cast<const RectTransform*>(c.get());
  return nullptr;
}

// The walk itself, for callers inside the toolkit that want no std::function call per object.
// `visit(obj, node, clip)` for the object, then its active children in order.
template <class Visitor>
void VisitTree(GameObject* obj, const RectNode& node, UIClip clip, Visitor& visit) {
  for (const auto& c : obj->components())
    if ((UIRoleOf(*c) & kUIMask) && !c->IsDestroyed()) {
      if (c->enabled()) {
        const Rect r = node.ScreenRect();
        clip.rect = clip.on ? clip.rect.Intersect(r) : r;
        clip.on = true;
      }
      break;
    }
  visit(obj, node, clip);
  // A fully clipped subtree is skipped: nothing in it can show or be hit.
  if (clip.on && clip.rect.Empty()) return;
  const Transform* t = obj->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (!child->activeInHierarchy()) continue;
    VisitTree(child, RectTransform::ChildNode(node, child, RectOf(child)), clip, visit);
  }
}

}  // namespace engine::ui
