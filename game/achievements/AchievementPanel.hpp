#pragma once
// The achievement list: one row per record, one current achievement that may be skipped, and
// met ones claimed for diamonds.
#include <vector>

#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

class AchievementItem;

class AchievementPanel : public Screen<AchievementPanel> {
  SKID_COMPONENT(AchievementPanel)
 public:
  void Awake() override;
  void Start() override;

  void OnSetAchievementPanelActive(bool active);
  void OnCloseBtnClick();
  void InitAchievementList();
  void OnSetNextAchievementToBeUnlock();
  void OnRefreshAchievementPanel();
  void OnExecuteAchievement(int id);

  engine::Ref<engine::GameObject> parentTransfrom;  // the row container
  std::vector<engine::Ref<AchievementItem>> achievementItemGOList;
  engine::Ref<engine::GameObject> closeButton;

 private:
  AchievementItem* Row(int id) const;
  void ChangeStatus(int id, int status);
};
