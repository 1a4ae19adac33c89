#pragma once
// Walks a canvas's active objects in draw order (parents before children, earlier siblings
// before later ones) with each object's place on screen and the clip its masks impose.
#include <functional>

#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

class Canvas;

struct UIClip {
  bool on = false;
  Rect rect;  // screen pixels, bottom-left origin
};

using UIVisitor = std::function<void(GameObject* obj, const RectNode& node, const UIClip& clip)>;
void VisitCanvas(Canvas* canvas, const UIVisitor& visit);

}  // namespace engine::ui
