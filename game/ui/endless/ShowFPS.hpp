#pragma once
// The frame-rate meter: a continuous value over a short window (shown on screen when asked for),
// and a count over each run, reported with the run's length when the run's result opens.
#include "engine/core/Core.hpp"

namespace engine::ui {
class Text;
}

class ShowFPS : public engine::Component, public engine::SingleInstance<ShowFPS> {
  SKID_COMPONENT(ShowFPS)
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  void StartCountFps();
  void StopCountFps();

  float fpsMeasuringDelta = 2.0f;  // = 2, seconds of the continuous window
  bool isShowFps = false;          // scene value: draw the continuous value on screen

  float timePassed = 0.0f;
  int m_FrameCount = 0;
  float m_FPS = 0.0f;
  bool isStartCountFPs = false;
  int m1_FramCount = 0;
  float timePassed1 = 0.0f;
  float m1_FPS = 0.0f;
  bool isStopCountFps = false;

 private:
  void DrawLabel();
  engine::Ref<engine::ui::Text> label_;
};
