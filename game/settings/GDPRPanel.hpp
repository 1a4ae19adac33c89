#pragma once
// The data-protection consent dialog at the start of every launch. Players in Europe give their
// age (16 or more to accept), may switch personalised adverts off, may read the two policy pages,
// and accept or quit; everyone else is accepted for automatically. Acceptance hands over to the
// daily sign-in, which in the end lets a run start.
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
class Slider;
class Toggle;
}  // namespace engine::ui

class GDPRPanel : public Screen<GDPRPanel> {
  SKID_COMPONENT(GDPRPanel)
 public:
  void Awake() override;
  void Start() override;

  void OnSetGDPRPanelActive(bool active);
  void AcceptGDPR();
  void GDPRInitInfo();
  void OnAcceptBtnClick();
  void OnCloseBtnClick();
  void OnAgeTextValueChange();
  void OnPersonalizedAdToggleValueChange();
  void OnLeftBtnClick();
  void OnRightBtnClick();

  // The dialog is on screen, waiting for the player.
  bool IsShown() const;
  engine::ui::Slider* ageSlider() const;
  engine::ui::Button* acceptButton() const;

 private:
  void Init();

  engine::Ref<engine::ui::Text> age_Text;
  engine::Ref<engine::ui::Slider> age_Slider;
  engine::Ref<engine::ui::Button> left_Btn, right_Btn, accept_Btn, close_Btn;
  engine::Ref<engine::GameObject> unAccept_Transform;
  engine::Ref<engine::ui::Toggle> personalizedAd_Toggle;
  engine::Ref<engine::GameObject> toggle_OnImage, toggle_OffImage;
};
