#include "ui/UITree.hpp"

#include "engine/ui/Canvas.hpp"

namespace engine::ui {

void VisitCanvas(Canvas* canvas, const UIVisitor& visit) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  VisitTree(canvas->gameObject(), RectTransform::NodeOf(canvas->gameObject()), {}, visit);
}

}  // namespace engine::ui
