#pragma once
// The settings screen: sound, vibration, high quality (bloom) and personalised adverts (players
// in Europe only), the two policy pages, and erasing all data behind a confirmation board. Every
// switch is stored and applied the moment it changes.
#include <string>

#include "ui/Screen.hpp"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

class SettingPanel : public Screen<SettingPanel> {
  SKID_COMPONENT(SettingPanel)
 public:
  void Awake() override;
  void Start() override;

  void OnSetSettingPanelActive(bool active);
  void OnSoundToggleClik();
  void OnVibrateToggleClick();
  void OnPersonalizedADToggle();
  void OnHightQualityToggle();
  void OnLeftBtnClick();
  void OnRightBtnClick();
  void OnEmptyDataBtnClick();
  void OnSetEmptyDataBoardActive(bool active);
  void OnCloseBoardBtnClick();
  void OnDeleteBtnClick();
  void DeleteJsonData(const std::string& path);
  void OnCloseBtnClick();
  void PanelBoardCloseEndMethod(engine::GameObject* go);

  bool IsShown() const { return IsContentActive(); }

  engine::Ref<engine::ui::Toggle> sound_Toggle;
  engine::Ref<engine::GameObject> sound_Toggle_OffImage, sound_Toggle_OnImage;
  engine::Ref<engine::ui::Toggle> vibrate_Toggle;
  engine::Ref<engine::GameObject> vibrate_Toggle_OffImage, vibrate_Toggle_OnImage;
  engine::Ref<engine::ui::Toggle> personalizedAD_Toggle;
  engine::Ref<engine::GameObject> personalizedAD_Toggle_OffImage, personalizedAd_Toggle_OnImage;
  engine::Ref<engine::ui::Toggle> hightQuality_Toggle;
  engine::Ref<engine::GameObject> hightQuality_Toggle_OffImage, hightQuality_Toggle_OnImage;
  engine::Ref<engine::ui::Button> leftBtn, rightBtn, emptyDataBtn, closeBtn;
  engine::Ref<engine::GameObject> emptyDataBoard;
  engine::Ref<engine::ui::Button> deleteBtn, closeBoardBtn;
  std::string carCollectPath, achievementPath, checkPointPath;
  bool isLanchGame = false;

 protected:
  void OnClosed() override;

 private:
  // True once: the first run of the sound, personalised-advert or high-quality handler, which
  // only mirrors what start-up applied and so makes no sound and sends no event.
  bool FirstRun();
  void Init();
};
