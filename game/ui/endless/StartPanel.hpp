#pragma once
// The home screen and hub of every menu: best score, the mode switch and its label, the menu
// buttons, the back key for itself and the menus opened from it, the quit board, the start of a
// run, and the two run timers.
#include "car/GameTimer.hpp"
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
class Image;
}  // namespace engine::ui

class StartPanel : public Screen<StartPanel> {
  SKID_COMPONENT(StartPanel)
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  void OnSetStartPanelActive(bool active);
  void OnStartGameBtnClick();
  void OnCollectBtnClick();
  void OnSettingBtnClick();
  void OnRankBtnClick();
  void OnAchievementBtnClick();
  void OnGiftBtnClick();
  void OnGameTypeBtnClick();
  void OnQuitGameYesBtnClick();
  void OnQuitGameNoBtnClick();
  void OnChangeGameTypeText();
  void OnChangeBestScoreText();
  void OnSetQuitGameBoardActive(bool active);
  void OnSetAchievementTipsActive(bool active);
  void CarEffectClose();
  void PanelShowEffect();
  void PanelCloseEffect();
  void PanelEffectUpdate(float value);
  void PanelCloseEffectEnd();

  engine::ui::Button* startButton() const;
  // The home screen is up and its start button can be pressed.
  bool IsShown() const;

  GameTimer firstTimePlayGameTime{TimerType::Add};
  GameTimer thisRoundGameTime{TimerType::Add};

 private:
  void OpenLevelList();
  // The back key on a menu opened from here: closes it when it is on screen.
  void BackFromMenus();

  engine::Ref<engine::GameObject> return_SettingPanel, return_CollectPanel, return_AchievementPanel,
      return_CheckPointPanel;
  engine::Ref<engine::ui::Button> btn_startGame, btn_collect, btn_setting, btn_rank, btn_achievement, btn_gift,
      btn_gameType;
  engine::Ref<engine::ui::Text> bestScore_Text;
  engine::Ref<engine::GameObject> endlessImg, levelImg;
  engine::Ref<engine::GameObject> topImg_Obj, bottomBtn_Obj, blackImg_Obj;
  engine::Ref<engine::GameObject> QuitGameBoard_Obj;
  engine::Ref<engine::ui::Button> quitGameBoard_Yes_Btn, quitGameBoard_No_Btn;
  engine::Ref<engine::ui::Image> logo, startImg, startImg2;
  engine::Ref<engine::GameObject> tips_Obj;
  engine::Ref<engine::ui::Text> logoText;  // the title drawn in text on the logo
};
