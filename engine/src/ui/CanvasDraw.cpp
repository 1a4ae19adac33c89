#include "engine/ui/CanvasDraw.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "ui/UITree.hpp"

namespace engine::ui {

UIDrawStats DrawCanvases(Renderer* renderer, int width, int height) {
  Screen::SetSize(width, height);
  UIDrawStats stats;
  UIDrawContext ctx;
  ctx.renderer = renderer;
  ctx.width = width;
  ctx.height = height;
  for (Canvas* canvas : Canvas::Ordered()) {
    ++stats.canvases;
    VisitCanvas(canvas, [&](GameObject* obj, const RectNode& node, const UIClip&) {
      for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->enabled()) g->Prepare(node);
    });
    VisitCanvas(canvas, [&](GameObject* obj, const RectNode& node, const UIClip& clip) {
      ctx.clipped = clip.on;
      ctx.clip = clip.rect;
      for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->enabled()) g->Draw(ctx, node);
    });
  }
  stats.graphics = ctx.graphicsDrawn;
  return stats;
}

}  // namespace engine::ui
