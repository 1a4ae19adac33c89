#pragma once
// The run display: score, combo pop-ups, banners, and the countdown that starts (and after a
// revive restarts) the run. What the texts show is also kept as strings, for the driver and tests.
#include <string>

#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
}

class RunningPanel : public Screen<RunningPanel> {
  SKID_COMPONENT(RunningPanel)
 public:
  void Awake() override;
  void Start() override;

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

 private:
  void FindParts();
  engine::Ref<engine::ui::Text> bestScore_Text;
  engine::Ref<engine::ui::Text> score_Text;
  engine::Ref<engine::GameObject> score_Obj;
};
