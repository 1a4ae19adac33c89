#include "ui/UITree.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Mask.hpp"

namespace engine::ui {
namespace {

void Visit(GameObject* obj, const RectNode& node, UIClip clip, const UIVisitor& visit) {
  if (auto* m = obj->GetComponent<Mask>(); m && m->enabled()) {
    const Rect r = node.ScreenRect();
    clip.rect = clip.on ? clip.rect.Intersect(r) : r;
    clip.on = true;
  }
  visit(obj, node, clip);
  // A fully clipped subtree is skipped: nothing in it can show or be hit.
  if (clip.on && clip.rect.Empty()) return;
  const Transform* t = obj->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (!child->activeInHierarchy()) continue;
    Visit(child, RectTransform::ChildNode(node, child), clip, visit);
  }
}

}  // namespace

void VisitCanvas(Canvas* canvas, const UIVisitor& visit) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  Visit(canvas->gameObject(), RectTransform::NodeOf(canvas->gameObject()), {}, visit);
}

}  // namespace engine::ui
