#pragma once
// The run display: score, combo pop-ups, banners, and the countdown that starts (and after a
// revive restarts) the run. The texts come with the UI toolkit; the values shown are kept here.
#include <string>

#include "engine/core/Core.hpp"

class RunningPanel : public engine::Component {
  SKID_COMPONENT(RunningPanel)
 public:
  static RunningPanel* Instance();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnSetRunningPanelActive(bool active);
  void OnChangeBestScoreText();
  void ChangeScoreText();
  void ChangeComboText();
  void OnShowNewBestScore();
  void OnShowLevelUp();
  void SpawnCountDownText(int num);
  engine::Routine CountDown();
  void CarStartEffectShow();
  void CarRunningEffectShow();
  void StopAllEffectShow();

  // What the texts show.
  std::string scoreShown, bestScoreShown;
  bool scoreVisible = false;
  int countDownsShown = 0;
};
