#pragma once
// A fresh engine with the event system and a 540 x 960 screen (half the reference size, so one
// canvas unit is half a pixel), and helpers to build UI trees and drive the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

class UITest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::ui::EventSystem::Install();
    engine::ui::EventSystem::Get().Reset();
    engine::ui::Screen::SetSize(540, 960);
  }

  // A canvas scaled from 1080 x 1920 by width.
  engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::CanvasScaler>();
    go->AddComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
    return go;
  }

  // A rect centred on its anchor point at canvas position (x, y) from the parent's centre.
  static engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                      engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }
  static engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                       engine::Vector2 size) {
    auto* go = MakeRect(name, parent, pos, size);
    go->AddComponent<engine::ui::Image>();
    return go;
  }

  // Screen pixel (bottom-left origin) of a canvas point given from the canvas centre.
  static engine::Vector2 Px(float x, float y) { return {270.0f + x * 0.5f, 480.0f + y * 0.5f}; }

  static void Press(engine::Vector2 p) {
    engine::Input::InjectPointer(true, p);
    Frames(1);
  }
  static void MoveTo(engine::Vector2 p) {
    engine::Input::InjectPointerMove(p);
    Frames(1);
  }
  static void Release(engine::Vector2 p) {
    engine::Input::InjectPointer(false, p);
    Frames(1);
  }
  static void Tap(engine::Vector2 p) {
    Press(p);
    Release(p);
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 6, bool release = true) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    if (release) Release(to);
  }
};
