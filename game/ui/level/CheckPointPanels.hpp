#pragma once
// The level-mode screens the car run opens and closes: the level run display, the level revive
// offer and the level result. Their layouts and the rest of their behaviour come with the level
// screens.
#include "engine/core/Core.hpp"

class CheckPointRunningPanel : public engine::Component {
  SKID_COMPONENT(CheckPointRunningPanel)
 public:
  static CheckPointRunningPanel* Instance();
  void Awake() override;
  void OnDestroy() override;
  void OnSetCheckPointRunningPanelActive(bool active);
  void ChangeComboText();
  bool isOpen = false;
  int comboShown = 0;
};

class CheckPointContinuePanel : public engine::Component {
  SKID_COMPONENT(CheckPointContinuePanel)
 public:
  static CheckPointContinuePanel* Instance();
  void Awake() override;
  void OnDestroy() override;
  void OnSetContinuePanelActive(bool active);
  // The continue button: a free revive; the run goes on at once, without a countdown.
  void OnContinueBtnClick();
  bool isOpen = false;
};

class CheckPointSettlementPanel : public engine::Component {
  SKID_COMPONENT(CheckPointSettlementPanel)
 public:
  static CheckPointSettlementPanel* Instance();
  void Awake() override;
  void OnDestroy() override;
  void OnSetCheckPointSettlementPanelActive(bool active);
  bool isOpen = false;
};
