#pragma once
// The home screen: best score and the start button, and the two run timers. For now it holds only
// what starting a run needs; the menus it leads to come later.
#include "car/GameTimer.hpp"
#include "engine/core/Core.hpp"

namespace engine::ui {
class Text;
class Button;
class Image;
}  // namespace engine::ui

class StartPanel : public engine::Component {
  SKID_COMPONENT(StartPanel)
 public:
  static StartPanel* Instance();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void OnSetStartPanelActive(bool active);
  void OnStartGameBtnClick();
  void OnChangeBestScoreText();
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
  engine::Ref<engine::ui::Button> btn_startGame;
  engine::Ref<engine::ui::Text> bestScore_Text;
  engine::Ref<engine::GameObject> topImg_Obj, bottomBtn_Obj, blackImg_Obj;
  engine::Ref<engine::ui::Image> logo, startImg, startImg2;
  engine::Ref<engine::ui::Text> logoText;  // the title drawn in text on the logo
};
