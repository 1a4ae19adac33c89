#pragma once
// The level list: four rank tabs of twelve tiles in a scroll view, the close button, the per-rank
// star totals that open later ranks, and the two duties that frame a level run: starting the
// level a tile asks for, and rating a passed run with stars.
#include <vector>

#include "engine/core/Core.hpp"
#include "ui/Screen.hpp"

namespace engine::ui {
class Text;
class Button;
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

class CheckPointPanel : public Screen<CheckPointPanel> {
  SKID_COMPONENT(CheckPointPanel)
 public:
  engine::Ref<engine::ui::Toggle> rank1_toggle, rank2_toggle, rank3_toggle, rank4_toggle;
  engine::Ref<engine::ui::Text> rank1_text, rank2_text, rank3_text, rank4_text;
  engine::Color rankOpen_color{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color rankClose_color{35.0f / 255.0f, 133.0f / 255.0f, 148.0f / 255.0f, 1.0f};
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::GameObject> itemParent_Rank1, itemParent_Rank2, itemParent_Rank3, itemParent_Rank4;
  engine::Ref<engine::ui::ToggleGroup> toggleGroup_Rank1, toggleGroup_Rank2, toggleGroup_Rank3, toggleGroup_Rank4;
  // The holder of the level's heart pick-ups, the object named "HeartParentObj".
  engine::Ref<engine::GameObject> heartParentObj;
  int _curId = 0;     // list index of the level being played
  int clickTime = 0;  // start requests since the last start completed
  std::vector<engine::Ref<engine::GameObject>> checkPointGOList;  // every tile, in list order
  bool isLanchGame = false;  // the first rank switch (at build time) plays no sound

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void Start() override;

  void Init();
  void InitCheckPointList();
  void OnSetCheckPointPanelActive(bool active);
  void OnShowRankContent(int rankNum);
  void ChangeRankToggleTextColor(int i);
  void OnCloseBtnClick();
  void OnUnlockNextCheckPoint(int id);
  void GetCurHadStarsNum();
  bool GetCloseBtnState() const;

  // Level start and rating.
  void OnExecuteStartGame(int id);
  engine::Routine ExecuteStartGame(int id);
  int GetCurGetStarsNum();
  int GetCurAddDiamondNum() const;
  // Destroys every child of the heart holder.
  void HeartDestory();

  // The rank tab shown (1 to 4), and whether the list is on screen.
  int shownRank() const { return shownRank_; }
  bool isOpen = false;

 private:
  engine::GameObject* TileOf(int id) const;
  int shownRank_ = 0;
};
