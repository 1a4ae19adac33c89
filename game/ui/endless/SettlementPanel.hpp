#pragma once
// The endless result: records the run in the preferences and offers the restart.
#include <functional>

#include "engine/core/Core.hpp"

class SettlementPanel : public engine::Component {
  SKID_COMPONENT(SettlementPanel)
 public:
  static SettlementPanel* Instance();
  void Awake() override;
  void Start() override { OnSetSettlementPanelActive(false); }
  void OnDestroy() override;

  void OnSetSettlementPanelActive(bool active);
  void RestartGameMethod();
  void ChangeSocreText();
  void ChangeComboText();

  // The home screen's show operation, until the home screen is in the scene.
  std::function<void()> onShowHome;

  bool isOpen = false;
  int scoreShown = 0, bestScoreShown = 0, comboShown = 0;
};
