/*
 * Measures frames per second in two separate counts driven from Update. One averages over a short
 * repeating window and feeds the on-screen label. The other spans a run, from StartCountFps until
 * isStopCountFps is raised, here or by SettlementPanel; its average then goes to Global and
 * SettlementPanel is told to report it.
 */
#include "ui/endless/ShowFPS.hpp"

#include <cmath>

#include "core/Global.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "ui/endless/SettlementPanel.hpp"

using namespace engine;

void ShowFPS::Awake() { PublishInstance(); }

void ShowFPS::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "fpsMeasuringDelta", fpsMeasuringDelta);
  context.Read(entry, "isShowFps", isShowFps);
}

void ShowFPS::Start() {
  Application::SetTargetFrameRate(60);
  timePassed = 0.0f;
  timePassed1 = 0.0f;
}

void ShowFPS::Update() {
  const float dt = Time::deltaTime;
  ++m_FrameCount;
  timePassed += dt;
  if (timePassed > fpsMeasuringDelta) {
    // Divides by the summed time, not the nominal window: 121 frames in 2.02 s give about 59.9.
    m_FPS = m_FrameCount / timePassed;
    timePassed = 0.0f;
    m_FrameCount = 0;
  }
  if (isStartCountFPs) {
    ++m1_FramCount;
    timePassed1 += dt;
    // The frame that sees the flag is still counted, and clearing isStartCountFPs makes the report
    // go out once.
    if (isStopCountFps) {
      isStartCountFPs = false;
      // A run spent entirely with time stopped has no elapsed time to divide by.
      m1_FPS = timePassed1 > 0.0f ? m1_FramCount / timePassed1 : 0.0f;
      // Stored before the call below, which reads it. The cast drops the fraction, so 59.9 becomes
      // 59.
      Global::Instance()->ThisRoundFPS = static_cast<int>(m1_FPS);
      if (SettlementPanel* s = SettlementPanel::Instance()) s->DaDianFPSAndGameTimeMethod();
    }
  }
  DrawLabel();
}

void ShowFPS::StartCountFps() {
  m1_FramCount = 0;
  timePassed1 = 0.0f;
  // A stop flag left from the last run would end the new count on its first frame.
  isStopCountFps = false;
  isStartCountFPs = true;
  Debug::Log("开始计算帧率");
}

void ShowFPS::StopCountFps() { isStopCountFps = true; }

// "FPS: " and the value in orange, 40 pixels high, at (screen width / 2 - 40, 0) from the top
// left, in a 200 x 200 pixel box with no background.
void ShowFPS::DrawLabel() {
  if (!isShowFps) {
    if (label_) label_->gameObject()->SetActive(false);
    return;
  }
  // Created on first need and only hidden later, so switching isShowFps reuses one object.
  if (!label_) {
    GameObject* o = GameObject::Create("FPSLabel");
    o->transform()->SetParent(transform(), false);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = Vector2(0.0f, 1.0f);
    rt->pivot = Vector2(0.0f, 1.0f);
    auto* text = o->AddComponent<ui::Text>();
    text->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    text->alignment = ui::TextAnchor::UpperLeft;
    text->raycastTarget = false;
    label_ = text;
  }
  ui::Text* text = label_.Get();
  text->gameObject()->SetActive(true);
  const ui::Canvas* canvas = ui::Canvas::Of(gameObject());
  // Converts screen pixels to canvas units: at a scale factor of 2, the 40 pixel font becomes 20
  // units. The lower bound avoids dividing by zero.
  const float perUnit = canvas ? std::max(1e-3f, canvas->scaleFactor()) : 1.0f;
  auto* rt = text->gameObject()->GetComponent<ui::RectTransform>();
  rt->anchoredPosition = Vector2((ui::Screen::width / 2.0f - 40.0f) / perUnit, 0.0f);
  rt->sizeDelta = Vector2(200.0f / perUnit, 200.0f / perUnit);
  text->fontSize = 40.0f / perUnit;
  char buf[48];
  std::snprintf(buf, sizeof buf, "FPS: %.2f", m_FPS);
  text->text = buf;
}
