#pragma once
// The endless result: shows and records the run, blinks an encouragement, offers diamonds and
// the restart that returns to the home screen.
#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

class SettlementPanel : public Screen<SettlementPanel> {
  SKID_COMPONENT(SettlementPanel)
 public:
  void Awake() override;
  void Start() override;
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  void OnSetSettlementPanelActive(bool active);
  void RestartGameMethod();
  void AddDiamondBtnClick();
  void ChangeSocreText();
  void ChangeComboText();
  void SettlementEffectShow();
  void TryTextUpdate(float value);
  void DaDianFPSAndGameTimeMethod();

  engine::ui::Button* restartButton() const;

  engine::Ref<engine::GameObject> settlementCamera;  // scene value; active only while open

  bool isOpen = false;
  int scoreShown = 0, bestScoreShown = 0, comboShown = 0;

 protected:
  void OnClosed() override;

 private:
  engine::Ref<engine::ui::Button> restartGameBtn, addDiamond_Btn;
  engine::Ref<engine::ui::Text> scoreText, bestScoreText, comboText, pleaseTry_Text;
};
