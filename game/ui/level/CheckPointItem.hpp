#pragma once
// One tile of the level list: the level's name and one of three looks (locked, unlock offer with
// its diamond or advert button, unlocked with its best stars). A tile bound to a level redraws
// itself whenever the level's status changes, and while its rank tab is shown it unlocks its
// level once the rank holds enough stars.
#include <memory>

#include "engine/core/Core.hpp"

class CheckPointClass;
namespace engine::ui {
class Text;
class Button;
class Toggle;
}  // namespace engine::ui

class CheckPointItem : public engine::Component {
  SKID_COMPONENT(CheckPointItem)
 public:
  engine::Ref<engine::ui::Text> checkPointNameText;
  engine::Ref<engine::GameObject> stars1, stars2, stars3;
  engine::Ref<engine::GameObject> unChoose, choose;
  engine::Ref<engine::GameObject> unlockStatus, lockStatus;
  engine::Ref<engine::ui::Button> diamondUnlockBtn, advUnlockBtn;
  engine::Ref<engine::ui::Text> unlockNeedStarsText, unlockHadStarsText;
  engine::Ref<engine::ui::Text> lockNeedStarsText, lockHadStarsText;
  engine::Ref<engine::ui::Text> diamondText, hadAdvText, needAdvText;
  std::shared_ptr<CheckPointClass> _checkPoint;  // shared with the level list
  int _id = -1;
  engine::Ref<engine::ui::Toggle> _toggle;

  void Awake() override { Initialize(); }
  void Update() override;
  void OnDestroy() override;

  void Initialize();
  void OnSetCheckPointItem(std::shared_ptr<CheckPointClass> checkPoint, int id);
  void OnCheckPointChange() { UpdateShow(); }
  void UpdateShow();
  void OnShowUnChoose(int starsNum);
  void OnChooseChanged();
  void OnToggleClick(engine::GameObject* go);
  void OnDiamondUnlockBtnClick();
  void OnAdvUnlockBtnClick();

 private:
  void SaveBoughtLevel();
  bool initialized_ = false;
};
