#pragma once
// Pointer events for the UI. Each frame, after input is applied, the primary pointer from
// engine::Input is raycast against the enabled canvases, top-most first (higher sort order,
// then later in the hierarchy: later siblings draw over earlier ones), and the events go to
// the top-most raycast target's nearest handler up its parent chain:
//  - press: OnPointerDown on the nearest object with a press handler; OnPointerUp on release;
//    OnPointerClick when the release is over the same object (press and release on one target);
//  - drag: once the pointer has moved dragThreshold pixels, OnBeginDrag / OnDrag / OnEndDrag on
//    the nearest object with a drag handler; if that is not the pressed object the press ends
//    without a click (a drag in a scroll view does not click the button under the finger).
// Every handler component on the chosen object receives the event. Inactive objects and
// disabled components neither hit nor receive. engine::Input is left as it is, so the game
// still reads the raw pointer; IsPointerOverUI tells it whether the UI is under it.
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Canvas;

struct PointerEventData {
  Vector2 position{0.0f};       // screen pixels, origin bottom-left
  Vector2 pressPosition{0.0f};  // where the press began
  Vector2 delta{0.0f};          // since the previous event
  bool dragging = false;
};

// Mixed into components that take pointer events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool WantsPress() const { return false; }  // down, up, click
  virtual bool WantsDrag() const { return false; }
  virtual void OnPointerDown(const PointerEventData& e) {}
  virtual void OnPointerUp(const PointerEventData& e) {}
  virtual void OnPointerClick(const PointerEventData& e) {}
  virtual void OnBeginDrag(const PointerEventData& e) {}
  virtual void OnDrag(const PointerEventData& e) {}
  virtual void OnEndDrag(const PointerEventData& e) {}
};

struct UIRaycastHit {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;
};

class EventSystem : public EngineSystem {
 public:
  static EventSystem& Get();
  // Adds the event system to the engine's frame (once).
  static void Install();
  // Whether a raycast target lies under the primary pointer now.
  static bool IsPointerOverUI();
  // Raycast targets under a screen point, top-most first.
  static std::vector<UIRaycastHit> RaycastAll(Vector2 screenPoint);
  static UIRaycastHit Raycast(Vector2 screenPoint);

  float dragThreshold = 10.0f;  // screen pixels the pointer moves before a press becomes a drag

  void BeginFrame() override { Process(); }
  // One frame of pointer handling from engine::Input (BeginFrame calls it).
  void Process();
  // Drops any press or drag in progress without delivering more events (scene load, tests).
  void Reset();

  GameObject* pressedObject() const;
  GameObject* draggedObject() const;

 private:
  void Release(Vector2 p);
  Ref<GameObject> press_, drag_;
  bool down_ = false, dragging_ = false, eligibleForClick_ = false;
  PointerEventData data_;
  bool installed_ = false;
};

}  // namespace engine::ui
