#pragma once
// One row of the achievement list, bound to one record of the shared list.
#include <memory>

#include "data/AchievementClass.hpp"
#include "engine/core/Core.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class AchievementItem : public engine::Component {
  SKID_COMPONENT(AchievementItem)
 public:
  void Awake() override { Initialize(); }

  void Initialize();
  void OnSetAchievementItem(std::shared_ptr<AchievementClass> achievement, int id);
  void UpdateShow();
  void OnWatchBtnClick();
  void OnCostDiamondBtnClick();
  void OnClamBtnClick();

  // The stored record a label type is compared with; the label types a row never evaluates
  // (its cumulative flag does not match) answer nothing.
  static bool ConditionMet(const AchievementClass& a, int* had = nullptr, int* need = nullptr);

  engine::Ref<engine::GameObject> skipBG, unLockBG, toBeUnlockBG, lockBG, cumulativeObj;
  engine::Ref<engine::ui::Text> cumulative_HadText, cumulative_NeedText, cumulative_xiegang;
  engine::Ref<engine::ui::Text> skipBG_IdText, unlockBG_IdText, describeText, diamondText;
  engine::Ref<engine::ui::Button> watchAdvBtn;
  engine::Ref<engine::ui::Text> watchAdvBtn_hadAdvText, watchAdvBtn_NeedAdvText;
  engine::Ref<engine::ui::Button> costDiamondBtn;
  engine::Ref<engine::ui::Text> costDiamondBtn_DiamondText;
  engine::Ref<engine::ui::Button> unlockBg_clamBtn;
  engine::Ref<engine::GameObject> unlockBg_finishStatus;
  std::shared_ptr<AchievementClass> _achievement;
  int _id = -1;

 private:
  void DrawStatus();
  engine::GameObject* Child(const char* path) const;
  template <class T>
  T* ChildPart(const char* path) const;
};
