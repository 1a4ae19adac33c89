/*
 * Keeps one process-wide list of enabled canvases, hands out the outermost ones in drawing order,
 * and turns a screen size into a UI scale. A canvas joins the list in OnEnable and leaves it in
 * OnDisable or OnDestroy. Ordered() filters and sorts that list afresh at each call, while Of()
 * only climbs the transforms and never reads it.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/ui/Text.hpp"

namespace engine::ui {
namespace {

struct Registry {
  std::vector<Ref<Canvas>> canvases;
  // Grows with each enable and is never wound back, so among canvases with equal sortOrder the one
  // enabled last sorts last.
  uint64_t serial = 0;
};
Registry& R() {
  static Registry r;
  return r;
}

void Forget(Canvas* c) {
  auto& v = R().canvases;
  v.erase(std::remove_if(v.begin(), v.end(), [c](const Ref<Canvas>& r) { return !r || r.Get() == c; }), v.end());
}

}  // namespace

float Canvas::scaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>()) return s->ScaleFactorFor(Screen::width, Screen::height);
  return 1.0f;
}

void Canvas::OnEnable() {
  // Both faces are baked with the first canvas, before play: the first bold text (a combo)
  // must not wait for an atlas.
  UIFont::Get(false);
  UIFont::Get(true);
  // Taken out before it is added, so a canvas is listed once even if it is enabled twice in a row.
  Forget(this);
  enableSerial_ = ++R().serial;
  R().canvases.emplace_back(this);
}

void Canvas::OnDisable() { Forget(this); }
void Canvas::OnDestroy() { Forget(this); }

void Canvas::Load(const nlohmann::json& entry, PrefabContext& context) { context.Read(entry, "sortOrder", sortOrder); }

std::vector<Canvas*> Canvas::Ordered() {
  std::vector<Canvas*> out;
  for (const auto& r : R().canvases) {
    Canvas* c = r.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A canvas inside another one is drawn as part of it.
    const Transform* p = c->transform()->parent();
    bool nested = false;
    for (; p && !nested; p = p->parent()) nested = p->gameObject()->GetComponent<Canvas>() != nullptr;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

Canvas* Canvas::Of(const GameObject* obj) {
  Canvas* found = nullptr;
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;  // the root-most one lays out
  return found;
}

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // The two ratios are blended as logarithms, so twice as wide and half as tall cancel out: with m
  // = 0.5, lw = 1 and lh = -1 give exp2(0) = 1, where a plain average of 2 and 0.5 would give
  // 1.25.
  return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "referenceResolution", referenceResolution);
  context.Read(entry, "matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine::ui
