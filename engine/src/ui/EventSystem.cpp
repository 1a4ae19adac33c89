/*
 * Turns the left mouse button's state into press, click and drag calls on PointerHandler
 * components. Process() finds the topmost graphic under the pointer, picks a press target and a
 * drag target by climbing from it, and keeps both in press_ and drag_ until Release() ends the
 * gesture and resets the state. data_ is shared by all calls of one gesture, so its position and
 * delta must be updated before anything is sent.
 */
#include "engine/ui/EventSystem.hpp"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "ui/UITree.hpp"

namespace engine::ui {
namespace {

// The nearest object from `obj` up to its canvas with a handler that wants this kind of event.
GameObject* FindHandler(GameObject* obj, bool drag) {
  for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (drag ? h->WantsDrag() : h->WantsPress())) return o;
    }
    // Tested after the canvas object's own components, so a handler beside the Canvas still gets
    // the event but nothing above it does.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

template <class Fn>
void Send(GameObject* obj, bool drag, Fn fn) {
  if (!obj || !obj->activeInHierarchy()) return;
  // Collected first: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : obj->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (drag ? h->WantsDrag() : h->WantsPress()))
      targets.emplace_back(c.get());
  // Each target is looked up again just before its call, because an earlier handler may have
  // destroyed or disabled it.
  for (const auto& r : targets)
    if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

}  // namespace

EventSystem& EventSystem::Get() {
  static EventSystem system;
  return system;
}

void EventSystem::Install() {
  EventSystem& s = Get();
  if (s.installed_) return;
  s.installed_ = true;
  Engine::Get().AddSystem(&s);
}

std::vector<UIRaycastHit> EventSystem::RaycastAll(Vector2 p) {
  std::vector<UIRaycastHit> hits;  // bottom first while collecting
  for (Canvas* canvas : Canvas::Ordered()) {
    VisitCanvas(canvas, [&](GameObject* obj, const RectNode& node, const UIClip& clip) {
      if (clip.on && !clip.rect.Contains(p)) return;
      for (const auto& c : obj->components()) {
        if (!(UIRoleOf(*c) & kUIGraphic) || c->IsDestroyed()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (g->raycastTarget && g->enabled() && g->Raycast(p, node)) {
          hits.push_back({g, obj, canvas});
          break;
        }
      }
    });
  }
  // Reversed so that the topmost hit comes first, which Raycast() relies on when it takes front().
  return {hits.rbegin(), hits.rend()};
}

UIRaycastHit EventSystem::Raycast(Vector2 p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? UIRaycastHit{} : hits.front();
}

bool EventSystem::IsPointerOverUI() { return Raycast(Input::mousePosition()).gameObject != nullptr; }

GameObject* EventSystem::pressedObject() const { return press_.Get(); }
GameObject* EventSystem::draggedObject() const { return dragging_ ? drag_.Get() : nullptr; }

void EventSystem::Reset() {
  press_.Reset();
  drag_.Reset();
  down_ = dragging_ = eligibleForClick_ = false;
}

void EventSystem::Process() {
  const Vector2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // Ended at its last known position rather than at p, so where the new press lands cannot
    // decide whether the old one clicks.
    if (down_) Release(data_.position);  // a release we never saw
    const UIRaycastHit hit = Raycast(p);
    down_ = true;
    data_ = {};
    data_.position = data_.pressPosition = p;
    press_ = FindHandler(hit.gameObject, false);
    drag_ = FindHandler(hit.gameObject, true);
    dragging_ = false;
    eligibleForClick_ = press_.Get() != nullptr;
    Send(press_.Get(), false, [&](PointerHandler& h) { h.OnPointerDown(data_); });
  }
  if (down_ && p != data_.position) {
    data_.delta = p - data_.position;
    data_.position = p;
    // Measured from the press position, not summed over moves, so jitter around one spot does not
    // start a drag.
    if (!dragging_ && drag_ && glm::length(p - data_.pressPosition) >= dragThreshold) {
      dragging_ = true;
      data_.dragging = true;
      Send(drag_.Get(), true, [&](PointerHandler& h) { h.OnBeginDrag(data_); });
      // A drag taken by another object, such as a list behind a button, ends the press early and
      // without a click. If one object takes both, it keeps the press and can still be clicked on
      // release.
      if (press_.Get() != drag_.Get()) {
        Send(press_.Get(), false, [&](PointerHandler& h) { h.OnPointerUp(data_); });
        press_.Reset();
        eligibleForClick_ = false;
      }
    }
    if (dragging_) Send(drag_.Get(), true, [&](PointerHandler& h) { h.OnDrag(data_); });
  }
  // The second test ends the gesture when the button is no longer held but its up event was
  // missed.
  if (down_ && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) Release(p);
}

void EventSystem::Release(Vector2 p) {
  data_.delta = p - data_.position;
  data_.position = p;
  GameObject* pressed = press_.Get();
  Send(pressed, false, [&](PointerHandler& h) { h.OnPointerUp(data_); });
  // Compares handlers, not graphics: pressing on a button's label and releasing on its icon still
  // clicks the button.
  if (pressed && eligibleForClick_ && FindHandler(Raycast(p).gameObject, false) == pressed)
    Send(pressed, false, [&](PointerHandler& h) { h.OnPointerClick(data_); });
  if (dragging_) Send(drag_.Get(), true, [&](PointerHandler& h) { h.OnEndDrag(data_); });
  Reset();
}

}  // namespace engine::ui
