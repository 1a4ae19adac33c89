#include "engine/ui/CanvasDraw.hpp"

#include "engine/core/FrameTimes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "ui/UITree.hpp"

namespace engine::ui {
namespace {

// A graphic or a screen-space particle system met on the walk, with where it is drawn.
struct Drawn {
  Graphic* graphic;
  ParticleSystem* particles;
  RectNode node;
  UIClip clip;
};

// Kept from frame to frame so a pass allocates nothing once the lists have grown.
struct Scratch {
  std::vector<Drawn> drawn;
  std::vector<Billboard> billboards;
  std::vector<UIVertex> quads;
};

// A screen-space particle system on a UI object: its particles, in canvas units around the
// object's pivot, as quads on the canvas.
void DrawParticles(UIDrawContext& ctx, ParticleSystem& ps, const RectNode& node, Scratch& s) {
  if (!ps.screenSpace || !ps.enabled() || ps.particleCount() == 0) return;
  s.billboards.clear();
  ps.CollectBillboards(s.billboards);
  s.quads.clear();
  for (const Billboard& b : s.billboards) {
    const Vector2 at = node.LocalToScreen(Vector2(b.position.x, b.position.y));
    const Vector2 half = 0.5f * b.size * node.scale;
    UIDrawContext::AddQuad(s.quads, Rect{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y},
                           b.uvRect, b.color);
  }
  Material* m = ps.material();
  std::shared_ptr<Texture> tex = m ? m->MainTexture() : nullptr;
  ctx.Emit(s.quads, tex.get());
}

}  // namespace

UIDrawStats DrawCanvases(Renderer* renderer, int width, int height) {
  FrameTimes& times = FrameTimes::Get();
  const int64_t cpu0 = times.Detailed() ? FrameTimes::ThreadCpuUs() : 0;
  Screen::SetSize(width, height);
  static Scratch scratch;
  Scratch& s = scratch;
  UIDrawStats stats;
  UIDrawContext ctx;
  ctx.renderer = renderer;
  ctx.width = width;
  ctx.height = height;
  // One walk over every canvas, bottom first, gathering what draws.
  s.drawn.clear();
  auto gather = [&s](GameObject* obj, const RectNode& node, const UIClip& clip) {
    bool particles = false;
    for (const auto& c : obj->components()) {
      if (c->IsDestroyed()) continue;
      const unsigned role = UIRoleOf(*c);
      if (role & kUIGraphic) {
        if (c->enabled()) s.drawn.push_back({static_cast<Graphic*>(c.get()), nullptr, node, clip});
      } else {
        particles = particles || (role & kUIParticles);
      }
    }
    // An object's particles go over its graphics.
    if (particles)
      for (const auto& c : obj->components())
        if ((UIRoleOf(*c) & kUIParticles) && !c->IsDestroyed())
          s.drawn.push_back({nullptr, static_cast<ParticleSystem*>(c.get()), node, clip});
  };
  for (Canvas* canvas : Canvas::Ordered()) {
    ++stats.canvases;
    if (canvas->gameObject()->activeInHierarchy())
      VisitTree(canvas->gameObject(), RectTransform::NodeOf(canvas->gameObject()), {}, gather);
  }
  // Every graphic gets ready before any draws, so work that can move shared data (a text baking
  // glyphs into the atlas, which moves every text's UVs) is done before geometry that uses it.
  for (const Drawn& d : s.drawn)
    if (d.graphic) d.graphic->Prepare(d.node);
  for (const Drawn& d : s.drawn) {
    ctx.clipped = d.clip.on;
    ctx.clip = d.clip.rect;
    if (d.graphic) d.graphic->Draw(ctx, d.node);
    else DrawParticles(ctx, *d.particles, d.node, s);
  }
  stats.graphics = ctx.graphicsDrawn;
  stats.rebuilt = ctx.graphicsRebuilt;
  if (times.Detailed()) {
    times.Count("uiCpuUs", FrameTimes::ThreadCpuUs() - cpu0);
    times.Count("uiRebuilt", stats.rebuilt);
  }
  return stats;
}

}  // namespace engine::ui
