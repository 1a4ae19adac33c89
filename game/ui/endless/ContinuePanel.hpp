#pragma once
// The revive offer of endless mode: continue at once, or decline (by button or after 10 s).
#include "car/GameTimer.hpp"
#include "engine/core/Core.hpp"

class ContinuePanel : public engine::Component {
  SKID_COMPONENT(ContinuePanel)
 public:
  static ContinuePanel* Instance();
  void Awake() override;
  void Start() override { OnSetContinuePanelActive(false); }
  void OnDestroy() override;
  void Update() override;

  void OnSetContinuePanelActive(bool active);
  void OnContinueBtnClick();
  void OnNoThanksBtnClick();
  void ChangeScore();
  engine::Routine CountDownEffect();
  void PanelCloseEndMethod();

  bool isOpen = false;
  bool noThanksShown = false;
  int scoreShown = 0, bestScoreShown = 0;

 private:
  bool isNoThanksBtnClik = false;
  GameTimer countDown_timer{TimerType::Add};
  bool startCountDown = false;
};
