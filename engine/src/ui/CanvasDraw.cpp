#include "engine/ui/CanvasDraw.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "ui/UITree.hpp"

namespace engine::ui {
namespace {

// A screen-space particle system on a UI object: its particles, in canvas units around the
// object's pivot, as quads on the canvas.
void DrawParticles(UIDrawContext& ctx, ParticleSystem& ps, const RectNode& node,
                   std::vector<Billboard>& scratch) {
  if (!ps.screenSpace || !ps.enabled() || ps.particleCount() == 0) return;
  scratch.clear();
  ps.CollectBillboards(scratch);
  std::vector<UIVertex> quads;
  quads.reserve(scratch.size() * 6);
  for (const Billboard& b : scratch) {
    const Vector2 at = node.LocalToScreen(Vector2(b.position.x, b.position.y));
    const Vector2 half = 0.5f * b.size * node.scale;
    UIDrawContext::AddQuad(quads, Rect{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y},
                           b.uvRect, b.color);
  }
  Material* m = ps.material();
  std::shared_ptr<Texture> tex = m ? m->MainTexture() : nullptr;
  ctx.Emit(quads, tex.get());
}

}  // namespace

UIDrawStats DrawCanvases(Renderer* renderer, int width, int height) {
  Screen::SetSize(width, height);
  UIDrawStats stats;
  UIDrawContext ctx;
  std::vector<Billboard> scratch;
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
      for (ParticleSystem* ps : obj->GetComponents<ParticleSystem>()) DrawParticles(ctx, *ps, node, scratch);
    });
  }
  stats.graphics = ctx.graphicsDrawn;
  return stats;
}

}  // namespace engine::ui
