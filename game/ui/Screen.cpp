/*
 * Shows, hides and closes a screen's panel and finds the controls below it. Opening and closing go
 * through UIEffect when there is one, and otherwise take effect at once. Both ways of closing
 * finish in CloseEnded, which hides the content and then calls the screen's OnClosed, so a
 * screen's clean-up belongs there and not after the call to FoldClose or FlyClose.
 */
#include "ui/Screen.hpp"

#include "engine/ui/Selectable.hpp"
#include "ui/UIEffect.hpp"

using namespace engine;

namespace {
const Vector3 kParked(9999.0f);
}

GameObject* ScreenBase::Content() const {
  Transform* t = transform();
  if (t->childCount() == 0) {
    LogMissing("child 0 (\"SetActive\")", "GameObject");
    return nullptr;
  }
  return t->GetChild(0)->gameObject();
}

void ScreenBase::SetContentActive(bool active) {
  if (GameObject* c = Content()) c->SetActive(active);
}

bool ScreenBase::IsContentActive() const {
  const Transform* t = transform();
  // Reads the child directly instead of through Content(), so asking about a panel with no
  // children answers false without logging a warning.
  return t->childCount() > 0 && t->GetChild(0)->gameObject()->activeSelf();
}

void ScreenBase::Place() { transform()->SetLocalPosition(Vector3(0.0f)); }
void ScreenBase::Park() { transform()->SetLocalPosition(kParked); }

void ScreenBase::ShowNow(bool shown) {
  SetContentActive(shown);
  if (shown)
    Place();
  else
    Park();
}

void ScreenBase::FoldShow() {
  if (UIEffect* e = UIEffect::Instance()) {
    e->OnPanelFoldShowEffect(gameObject());
    return;
  }
  ShowNow(true);
}

void ScreenBase::FoldClose() {
  if (UIEffect* e = UIEffect::Instance()) {
    e->OnPanelFoldCloseEffect(gameObject());
    return;
  }
  // With no UIEffect there is no tween to send the end message, so the close is finished here;
  // otherwise OnClosed would not run.
  CloseEnded(gameObject(), true);
}

void ScreenBase::FlyShow() {
  if (UIEffect* e = UIEffect::Instance()) {
    e->OnPanelFlyShowEffect(gameObject());
    return;
  }
  ShowNow(true);
}

void ScreenBase::FlyClose() {
  if (UIEffect* e = UIEffect::Instance()) {
    e->OnPanelFlyCloseEffect(gameObject());
    return;
  }
  CloseEnded(gameObject(), false);
}

void ScreenBase::Awake() {
  // UIEffect's close tweens end with these messages, sent to the panel object.
  RegisterMessage("PanelCloseEndMethod", [this](const std::any& arg) { CloseEnded(arg, true); });
  RegisterMessage("PanelFlyCloseEndMethod", [this](const std::any& arg) { CloseEnded(arg, false); });
}

// `arg` is either the argument of a UIEffect message or the panel object passed by FoldClose and
// FlyClose. `fold` picks the matching end step, which must come before OnClosed so that the
// clean-up finds the close completed.
void ScreenBase::CloseEnded(const std::any& arg, bool fold) {
  GameObject* go = UIEffect::PanelOf(arg);
  // An argument that yields no panel falls back to this screen's own object.
  if (!go) go = gameObject();
  if (fold)
    UIEffect::PanelCloseEndMethod(go);
  else
    UIEffect::PanelFlyCloseEndMethod(go);
  OnClosed();
}

GameObject* ScreenBase::PartObject(const std::string& path) const {
  Transform* t = transform()->Find(path);
  if (!t) {
    LogMissing(path, "object");
    return nullptr;
  }
  return t->gameObject();
}

ui::Button* ScreenBase::ListenButton(const std::string& path, std::function<void()> onClick) const {
  ui::Button* b = Part<ui::Button>(path);
  // A missing button has already been logged by Part, and its handler is simply dropped.
  if (b) b->onClick.AddListener(std::move(onClick));
  return b;
}

void ScreenBase::LogMissing(const std::string& path, const char* type) const {
  Debug::LogWarning(std::string(TypeName()) + ": no " + type + " at \"" + path + "\" below " + gameObject()->name +
                    ": add it to the panel's prefab or fix the path");
}
