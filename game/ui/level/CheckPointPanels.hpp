#pragma once
// The level-mode screens the car run opens and closes: the level run display, the level revive
// offer and the level result. Their layouts and the rest of their behaviour come with the level
// screens.
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

class CheckPointRunningPanel : public Screen<CheckPointRunningPanel> {
  SKID_COMPONENT(CheckPointRunningPanel)
 public:
  void OnSetCheckPointRunningPanelActive(bool active);
  void ChangeComboText();
  bool isOpen = false;
  int comboShown = 0;
};

class CheckPointContinuePanel : public Screen<CheckPointContinuePanel> {
  SKID_COMPONENT(CheckPointContinuePanel)
 public:
  void OnSetContinuePanelActive(bool active);
  // The continue button: a free revive; the run goes on at once, without a countdown.
  void OnContinueBtnClick();
  bool isOpen = false;
};

class CheckPointSettlementPanel : public Screen<CheckPointSettlementPanel> {
  SKID_COMPONENT(CheckPointSettlementPanel)
 public:
  void OnSetCheckPointSettlementPanelActive(bool active);
  bool isOpen = false;
};
