#pragma once
// What every screen shares, so a screen's own file holds only what that screen decides.
//
// A screen is a component on a panel object whose child 0 ("SetActive") holds everything the
// player sees. The panel object itself stays active, so the screen's Update keeps running while it
// is hidden; a hidden screen is parked at local (9999, 9999, 9999), a shown one sits at 0.
// Screen<T> publishes T::Instance() (empty once the screen is destroyed). docs/screens.md shows a
// complete screen.
#include <functional>
#include <string>

#include "engine/core/Core.hpp"

namespace engine::ui {
class Button;
}

class ScreenBase : public engine::Component {
 public:
  // The visible part: child 0, or nullptr (logged) when the panel has no children.
  engine::GameObject* Content() const;
  void SetContentActive(bool active);
  bool IsContentActive() const;

  // Local position 0, or parked at 9999.
  void Place();
  void Park();
  // At once, no transition: content on and placed, or content off and parked.
  void ShowNow(bool shown);

  // The shared transitions (UIEffect); with no UIEffect in the scene they happen at once. A
  // close ends with the content hidden (the fold also parks the panel) and then OnClosed().
  void FoldShow();
  void FoldClose();
  void FlyShow();
  void FlyClose();

  // Lookups by child path below the panel ("SetActive/BottomButton/StartGameButton"). A miss
  // is logged with the screen, the path and the type, and answers nullptr.
  engine::GameObject* PartObject(const std::string& path) const;
  template <class T>
  T* Part(const std::string& path) const {
    engine::GameObject* o = PartObject(path);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) LogMissing(path, T::kTypeName);
    return c;
  }
  // The button at `path` with `onClick` added to its listeners; nullptr (logged) when missing.
  engine::ui::Button* ListenButton(const std::string& path, std::function<void()> onClick) const;

  void Awake() override;

 protected:
  // After a close transition has hidden the content: the screen's own clean-up.
  virtual void OnClosed() {}

 private:
  void LogMissing(const std::string& path, const char* type) const;
  void CloseEnded(const std::any& arg, bool fold);
};

// The base of a screen class T: `class HomePanel : public Screen<HomePanel>`. A screen that
// overrides Awake calls Screen::Awake() first.
template <class T>
class Screen : public ScreenBase, public engine::SingleInstance<T> {
 public:
  void Awake() override {
    ScreenBase::Awake();
    this->PublishInstance();
  }
};
