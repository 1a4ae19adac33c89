#pragma once
// The level-mode screens of a run: the level run display (countdown, colour pick, start-line and
// car effects, combo pop-ups), the level revive offer (progress through the level, continue,
// no-thanks, a 10 s time-out) and the level result (passed: stars, best combo, hearts, reward;
// failed: the defeat mark and a pulsing line).
#include "engine/core/Core.hpp"
#include "ui/ReviveCountdown.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
class Image;
class Animation;
}  // namespace engine::ui

class CheckPointRunningPanel : public Screen<CheckPointRunningPanel> {
  SKID_COMPONENT(CheckPointRunningPanel)
 public:
  void Start() override { OnSetCheckPointRunningPanelActive(false); }

  void OnSetCheckPointRunningPanelActive(bool active);
  void ChangeComboText();
  void SpawnCountDownText(int num);
  engine::Routine CountDown();
  void StartCheckPointGame();
  void CarStartEffectShow();
  void CarRunningEffectShow();
  void StopAllEffectShow();

  bool isOpen = false;
  int countDownsShown = 0;  // countdown numbers shown since the game began
};

class CheckPointContinuePanel : public Screen<CheckPointContinuePanel> {
  SKID_COMPONENT(CheckPointContinuePanel)
 public:
  void Start() override;
  void Update() override;

  void OnSetContinuePanelActive(bool active);
  void OnChangeProgressValue();
  // The continue button: a free revive; the run goes on at once, without a countdown.
  void OnContinueBtnClick();
  void OnNoThanksBtnClick();
  engine::Routine CountDownEffect();

  engine::ui::Button* continueButton() const;
  engine::ui::Button* noThanksButton() const;

  bool isOpen = false;

 protected:
  void OnClosed() override;

 private:
  engine::Ref<engine::ui::Image> finishProgressImg;
  engine::Ref<engine::ui::Text> progressText;
  ReviveCountdown countDown;
};

class CheckPointSettlementPanel : public Screen<CheckPointSettlementPanel> {
  SKID_COMPONENT(CheckPointSettlementPanel)
 public:
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void Start() override;

  void OnSetCheckPointSettlementPanelActive(bool active);
  void UpdateShow();
  engine::Routine PassShowEffect();
  engine::Routine NotPassShowEffect();
  void TryTextUpdate(float value);
  void OnDoubleBonusBtnClick();
  void OnHomePageBtnClick();
  void OnNextCheckPointBtnClick();

  float starShowTime = 0.3f;  // seconds per star step
  engine::Ref<engine::GameObject> settlementCamera;  // shows the selected car behind the result

  bool isOpen = false;
  int starsShown = 0;  // the rating of the pass shown (0 on the failed variant)

 protected:
  void OnClosed() override;

 private:
  engine::Ref<engine::GameObject> passCheckPoint, NotPassCheckPoint;
  engine::Ref<engine::GameObject> star1, star2, star3;
  engine::Ref<engine::ui::Text> comboText, heartText, diamondText;
  engine::Ref<engine::ui::Button> doubleBonusBtn, homePageBtn, nextCheckPointBtn;
  engine::Ref<engine::ui::Button> notPassNextCheckPointBtn, notPassHomePageBtn, addDiamondBtn;
  engine::Ref<engine::GameObject> defeatObj;
  engine::Ref<engine::ui::Text> pleaseTry_Text;
};
