#pragma once
// The revive offer of endless mode: continue at once, or decline (by button or after 10 s).
#include "car/GameTimer.hpp"
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
class Image;
class Animation;
}  // namespace engine::ui

class ContinuePanel : public Screen<ContinuePanel> {
  SKID_COMPONENT(ContinuePanel)
 public:
  void Start() override;
  void Update() override;

  void OnSetContinuePanelActive(bool active);
  void OnContinueBtnClick();
  void OnNoThanksBtnClick();
  void ChangeScore();
  engine::Routine CountDownEffect();
  void StopAllEffect();

  engine::ui::Button* continueButton() const;
  engine::ui::Button* noThanksButton() const;

  bool isOpen = false;
  bool noThanksShown = false;
  int scoreShown = 0, bestScoreShown = 0;

 protected:
  void OnClosed() override { StopAllEffect(); }

 private:
  engine::Ref<engine::ui::Text> scoreText, bestScoreText;
  engine::Ref<engine::ui::Button> continueBtn, noThanksBtn;
  engine::Ref<engine::ui::Image> countDownBG;  // the ring on the continue button
  engine::Ref<engine::ui::Animation> countDownAnimation;
  engine::Ref<engine::ui::Text> secondsText;  // whole seconds left, inside the ring
  bool isNoThanksBtnClik = false;
  GameTimer countDown_timer{TimerType::Add};
  bool startCountDown = false;
};
