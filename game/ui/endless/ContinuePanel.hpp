#pragma once
// The revive offer of endless mode: continue at once, or decline (by button or after 10 s).
#include "engine/core/Core.hpp"
#include "ui/ReviveCountdown.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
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
  ReviveCountdown countDown;
};
