#pragma once
// The daily sign-in: five day slots, timed by a network time service so the device clock cannot
// collect rewards early. Checked once a launch, right after the consent step; while the check
// runs and while the panel is up a run cannot start.
#include "ui/Screen.hpp"
#include "signin/SignRules.hpp"

namespace engine::ui {
class Button;
}

class DailySignPanel : public Screen<DailySignPanel> {
  SKID_COMPONENT(DailySignPanel)
 public:
  void Awake() override;
  void Start() override;

  void StartDailySign();
  engine::Routine GetTime();
  void Sign();
  void GetSignAward(int signDay);
  void ShowSignPanel(int signDay);
  void OnSetDailySignPanelActive(bool active);
  void PanelCloseEndMethod();
  void OnCloseBtnClick();
  engine::Routine DoOnCloseBtnClick();

  // The panel is up and its close button can be pressed.
  bool IsShown() const;
  engine::ui::Button* closeButton() const;

  // The time service: its address (a setting, with the fixed path and query) and how long a
  // request may take before it counts as failed.
  static std::string TimeServiceUrl();
  static float TimeServiceTimeout();

  signin::LocalTime nextSignTime = signin::EarliestTime();
  static inline signin::LocalTime netTimeNow = signin::EarliestTime();

 private:
  void Init();
  void CannotSign(const std::string& why);

  bool initDone_ = false;
  engine::Ref<engine::GameObject> daySignParent, closeBtn;
  engine::Ref<engine::ui::Button> btn_close;
  int getDiamondNum = 0;
  bool isShowDiamondEffect = false;
};
