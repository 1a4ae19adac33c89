#pragma once
// The run world with its screens on a 540 x 960 phone screen, and a finger to tap them with.
#include "game/car/RunWorld.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace uitest {

class ScreensWorld : public cartest::RunWorld {
 protected:
  void SetUp() override {
    engine::ui::Screen::SetSize(540, 960);
    engine::ui::EventSystem::Install();
    engine::ui::EventSystem::Get().Reset();
    RunWorld::SetUp();
  }
  static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }
  // Press and release at the middle of an object's rectangle on the screen, a frame apart.
  static void Tap(engine::GameObject* obj) {
    ASSERT_TRUE(obj);
    const engine::Vector2 at = engine::ui::RectTransform::NodeOf(obj).ScreenRect().center();
    engine::Input::InjectPointer(true, at);
    Frame();
    engine::Input::InjectPointer(false, at);
    Frame();
  }
  static engine::GameObject* Part(engine::Component* panel, const char* path) {
    engine::Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static std::string TextOf(engine::Component* panel, const char* path) {
    engine::GameObject* o = Part(panel, path);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  // Children of `parent` whose name starts with `name`.
  static std::vector<engine::GameObject*> ChildrenNamed(engine::Component* parent, const std::string& name) {
    std::vector<engine::GameObject*> out;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->name.rfind(name, 0) == 0) out.push_back(t->GetChild(i)->gameObject());
    return out;
  }
};

}  // namespace uitest
