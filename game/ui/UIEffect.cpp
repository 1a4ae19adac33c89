/*
 * Shows and hides a panel object with 0.3 s tweens. The show calls switch child 0 on before the
 * tween starts. The close calls leave it on and name a completion message; the end methods then
 * switch it off, so the content stays visible while it moves.
 */
#include "ui/UIEffect.hpp"

using namespace engine;

namespace {

// A panel without children is left alone, since there is no child 0 to fetch.
void SetChild0Active(GameObject* go, bool active) {
  if (go && go->transform()->childCount() > 0) go->transform()->GetChild(0)->gameObject()->SetActive(active);
}
}  // namespace

void UIEffect::Awake() { PublishInstance(); }
void UIEffect::OnPanelFoldShowEffect(GameObject* go) {
  if (!go) return;
  SetChild0Active(go, true);
  Transform* t = go->transform();
  // Brings back a panel that PanelCloseEndMethod parked at 9999; the fold itself only changes
  // scale.
  if (t->localPosition() != Vector3(0.0f)) t->SetLocalPosition(Vector3(0.0f));
  // Start from a flat line, so even the first frame of a parked panel shows no full-size flash.
  if (t->localScale().y > 0.0f) t->SetLocalScale(Vector3(1.0f, 0.0f, 1.0f));
  Tween::ScaleTo(go, Tween::Args("y", 1.0f, "time", 0.3f, "easeType", "linear"));
}

void UIEffect::OnPanelFoldCloseEffect(GameObject* go) {
  if (!go) return;
  Tween::ScaleTo(go, Tween::Args("y", 0.0f, "time", 0.3f, "easeType", "linear", "oncomplete", "PanelCloseEndMethod",
                                 "oncompleteparams", go));
}

void UIEffect::OnPanelFlyShowEffect(GameObject* go) {
  if (!go) return;
  SetChild0Active(go, true);
  Tween::MoveTo(go, Tween::Args("position", Vector3(0.0f), "islocal", true, "time", 0.3f, "easeType", "easeOutCubic"));
}

void UIEffect::OnPanelFlyCloseEffect(GameObject* go) {
  if (!go) return;
  Tween::MoveTo(go, Tween::Args("position", Vector3(5000.0f, 0.0f, 0.0f), "islocal", true, "time", 0.3f, "easeType",
                                "linear", "oncomplete", "PanelFlyCloseEndMethod", "oncompleteparams", go));
}

void UIEffect::PanelCloseEndMethod(GameObject* go) {
  if (!go) return;
  SetChild0Active(go, false);
  go->transform()->SetLocalPosition(Vector3(9999.0f));
}

// Leaves the position alone, as the fly close tween already ends at x = 5000.
void UIEffect::PanelFlyCloseEndMethod(GameObject* go) {
  if (!go) return;
  SetChild0Active(go, false);
  Debug::Log("子物体隐藏");
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing.
GameObject* UIEffect::PanelOf(const std::any& arg) {
  if (auto* p = std::any_cast<GameObject*>(&arg)) return *p;
  return nullptr;
}
