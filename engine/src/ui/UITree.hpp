#pragma once
// The walk is public (state dumps use it); kept here so the toolkit's own includes stay short.
#include "engine/core/GameObject.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/UITree.hpp"

namespace engine::ui {

// The walk itself, for callers inside the toolkit that want no std::function call per object.
// `visit(obj, node, clip)` for the object, then its active children in order.
template <class Visitor>
void VisitTree(GameObject* obj, const RectNode& node, UIClip clip, Visitor& visit) {
  for (const auto& c : obj->components())
    if (auto* m = dynamic_cast<const Mask*>(c.get()); m && !m->IsDestroyed()) {
      if (m->enabled()) {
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
    VisitTree(child, RectTransform::ChildNode(node, child), clip, visit);
  }
}

}  // namespace engine::ui
