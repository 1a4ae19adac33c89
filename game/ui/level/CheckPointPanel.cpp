/*
 * Runs the level list with its four rank tabs, and keeps the star totals that open ranks and
 * levels. Start finds the parts, binds the tiles to the levels in Global by id, and picks the
 * first tab. Opening the list adds up the stars, stores the totals and copies them to Global,
 * where the tiles read them to unlock themselves. Tiles report an unlock back through
 * OnUnlockNextCheckPoint, which offers the next level and redraws those after it.
 */
#include "ui/level/CheckPointPanel.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "data/CheckPointClass.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "ui/endless/StartPanel.hpp"
#include "ui/level/CheckPointItem.hpp"
#include "ui/level/LevelAnalytics.hpp"

using namespace engine;

namespace {
constexpr int kTilesPerRank = 12;
constexpr int kRankOpensAbove = 21;  // stars the rank before must hold more than

const char* const kStarKeys[] = {PrefsTags::checkPointStars1, PrefsTags::checkPointStars2,
                                 PrefsTags::checkPointStars3, PrefsTags::checkPointStars4};

// Tiles compare their price with these copies, so this has to run again after the stored totals
// change.
void CopyStarTotalsToGlobal() {
  Global* g = Global::Instance();
  g->CheckPointStars1 = PlayerPrefs::GetInt(kStarKeys[0]);
  g->CheckPointStars2 = PlayerPrefs::GetInt(kStarKeys[1]);
  g->CheckPointStars3 = PlayerPrefs::GetInt(kStarKeys[2]);
  g->CheckPointStars4 = PlayerPrefs::GetInt(kStarKeys[3]);
}
}  // namespace

void CheckPointPanel::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "rankOpen_color", rankOpen_color);
  context.Read(entry, "rankClose_color", rankClose_color);
}

void CheckPointPanel::Awake() {
  Screen::Awake();
  heartParentObj = GameObject::Find("HeartParentObj");
}

void CheckPointPanel::Start() {
  // Must come first: InitCheckPointList uses the tile parents, groups and tabs found here.
  Init();
  InitCheckPointList();
}

void CheckPointPanel::Init() {
  Ref<ui::Toggle>* toggles[] = {&rank1_toggle, &rank2_toggle, &rank3_toggle, &rank4_toggle};
  Ref<ui::Text>* texts[] = {&rank1_text, &rank2_text, &rank3_text, &rank4_text};
  Ref<GameObject>* parents[] = {&itemParent_Rank1, &itemParent_Rank2, &itemParent_Rank3, &itemParent_Rank4};
  Ref<ui::ToggleGroup>* groups[] = {&toggleGroup_Rank1, &toggleGroup_Rank2, &toggleGroup_Rank3, &toggleGroup_Rank4};
  for (int r = 1; r <= 4; ++r) {
    const std::string tab = "SetActive/Rank" + std::to_string(r) + "Toggle";
    *toggles[r - 1] = Part<ui::Toggle>(tab);
    *texts[r - 1] = Part<ui::Text>(tab + "/Text");
    GameObject* content = PartObject("SetActive/Scroll View/Viewport/ContentRank" + std::to_string(r));
    *parents[r - 1] = content;
    if (content) *groups[r - 1] = content->GetComponent<ui::ToggleGroup>();
    // Called on every change: the tab switched on is notified after the one switched off.
    if (ui::Toggle* tg = toggles[r - 1]->Get()) tg->onValueChanged.AddListener([this, r](bool) { OnShowRankContent(r); });
  }
  closeBtn = ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
}

// Needs the level list in Global to be filled already, since a tile without a level is logged and
// left unbound.
void CheckPointPanel::InitCheckPointList() {
  CopyStarTotalsToGlobal();
  Global* g = Global::Instance();
  GameObject* parents[] = {itemParent_Rank1.Get(), itemParent_Rank2.Get(), itemParent_Rank3.Get(),
                           itemParent_Rank4.Get()};
  ui::ToggleGroup* groups[] = {toggleGroup_Rank1.Get(), toggleGroup_Rank2.Get(), toggleGroup_Rank3.Get(),
                               toggleGroup_Rank4.Get()};
  checkPointGOList.clear();
  for (int r = 0; r < 4; ++r) {
    if (!parents[r]) continue;
    Transform* content = parents[r]->transform();
    const int offset = r * kTilesPerRank;
    for (int i = 0; i < content->childCount(); ++i) {
      GameObject* tileObj = content->GetChild(i)->gameObject();
      // Ids run on across the ranks: the fifth tile of rank 3 has r = 2 and i = 4, so its id is 2
      // * 12 + 4 = 28.
      const int id = offset + i;
      CheckPointItem* tile = tileObj->GetComponent<CheckPointItem>();
      if (id >= static_cast<int>(g->CheckPointClssList.size()) || !tile) {
        Debug::Log("错误！！！关卡数据少于关卡格子：" + tileObj->name);
        continue;
      }
      if (ui::Toggle* tg = tileObj->GetComponent<ui::Toggle>(); tg && groups[r]) tg->SetGroup(groups[r]);
      tile->OnSetCheckPointItem(g->CheckPointClssList[id], id);
      // TileOf uses the position in this list as the id. The two agree as long as the ranks before
      // a tile have their full 12 tiles and none was skipped.
      checkPointGOList.push_back(tileObj);
    }
  }
  if (ui::Toggle* tg = rank1_toggle.Get()) {
    // Switching on a tab that is already on would change nothing and so notify nobody; its content
    // is then shown by a direct call.
    if (tg->isOn())
      OnShowRankContent(1);
    else
      tg->SetIsOn(true);
  }
  OnSetCheckPointPanelActive(false);
}

GameObject* CheckPointPanel::TileOf(int id) const {
  if (id < 0 || id >= static_cast<int>(checkPointGOList.size())) return nullptr;
  return checkPointGOList[id].Get();
}

void CheckPointPanel::OnSetCheckPointPanelActive(bool active) {
  Global* g = Global::Instance();
  if (active) {
    FoldShow();
    // Has to come before the copy, or the tiles would go on comparing with the totals from before
    // the last run.
    GetCurHadStarsNum();
    CopyStarTotalsToGlobal();
    levelAnalytics::Send("00007 UI Level SELECT Show");
    if (ui::Button* b = closeBtn.Get()) b->interactable = true;
  } else if (isOpen) {
    FoldClose();
  } else {
    ShowNow(false);  // not on screen: no fold to play
  }
  // Written after the branches above, which need the old value to choose between folding and
  // hiding at once.
  isOpen = active;
  // Lets the tiles' Update check for star unlocks, and stops it when the list closes.
  g->IsCheckPointPanelActive = active;
  if (AudioManager* a = AudioManager::Instance()) a->SaveCheckPointJsonData();
}

void CheckPointPanel::GetCurHadStarsNum() {
  Global* g = Global::Instance();
  int sums[4] = {0, 0, 0, 0};
  for (const auto& level : g->CheckPointClssList)
    if (level->rank() >= 1 && level->rank() <= 4) sums[level->rank() - 1] += level->hadStars();
  // The limit is strict: 21 stars leave the next rank closed, 22 open it. These flags are set here
  // and not cleared, so a rank once open stays open through later calls.
  if (sums[0] > kRankOpensAbove) g->IsStartCheckPoint2 = true;
  if (sums[1] > kRankOpensAbove) g->IsStartCheckPoint3 = true;
  if (sums[2] > kRankOpensAbove) g->IsStartCheckPoint4 = true;
  // A stored total is raised and not lowered here. With 18 stored, a sum of 20 is written and a
  // sum of 15 is ignored.
  if (PlayerPrefs::GetInt(kStarKeys[0]) < sums[0]) PlayerPrefs::SetInt(kStarKeys[0], sums[0]);
  // Read after the flags were updated, so a rank opened by this very call gets its real sum. With
  // 22 stars in rank 1 and 5 in rank 2, rank 2 stores 5; while still closed it would store -1.
  const bool open[] = {g->IsStartCheckPoint2, g->IsStartCheckPoint3, g->IsStartCheckPoint4};
  for (int r = 1; r < 4; ++r)
    if (PlayerPrefs::GetInt(kStarKeys[r]) < sums[r]) PlayerPrefs::SetInt(kStarKeys[r], open[r - 1] ? sums[r] : -1);
}

// Switching tabs calls this for the tab going off as well as the one going on. The later call
// decides what stays visible.
void CheckPointPanel::OnShowRankContent(int rankNum) {
  // The first call just sets the flag, so the tab picked during setup makes no button sound.
  if (isLanchGame) {
    if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
    Debug::Log("normal6");
  } else {
    isLanchGame = true;
  }
  if (rankNum < 1 || rankNum > 4) {
    Debug::Log("错误！！！传错了rank值");
    return;
  }
  GameObject* parents[] = {itemParent_Rank1.Get(), itemParent_Rank2.Get(), itemParent_Rank3.Get(),
                           itemParent_Rank4.Get()};
  for (int r = 0; r < 4; ++r)
    if (parents[r]) parents[r]->SetActive(r == rankNum - 1);
  shownRank_ = rankNum;
  // The scroll view moves the tiles of the rank shown.
  if (GameObject* view = PartObject("SetActive/Scroll View"))
    if (auto* scroll = view->GetComponent<ui::ScrollRect>(); scroll && parents[rankNum - 1])
      scroll->content = parents[rankNum - 1]->GetComponent<ui::RectTransform>();
  ChangeRankToggleTextColor(rankNum);
}

void CheckPointPanel::ChangeRankToggleTextColor(int i) {
  if (i < 1 || i > 4) return;
  ui::Text* texts[] = {rank1_text.Get(), rank2_text.Get(), rank3_text.Get(), rank4_text.Get()};
  for (int r = 0; r < 4; ++r)
    if (texts[r]) texts[r]->color = r == i - 1 ? rankOpen_color : rankClose_color;
}

void CheckPointPanel::OnCloseBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal7");
  // Closing also saves the level data, before the home screen comes back.
  OnSetCheckPointPanelActive(false);
  if (StartPanel* home = StartPanel::Instance()) home->OnSetStartPanelActive(true);
}

bool CheckPointPanel::GetCloseBtnState() const {
  const ui::Button* b = closeBtn.Get();
  return b && b->IsInteractable();
}

// Takes the id after the level just unlocked. Unlocking level 11 passes 12, the first tile of rank
// 2, so the offer crosses ranks. Unlocking the last level passes an id equal to the list size,
// which is logged and changes nothing.
void CheckPointPanel::OnUnlockNextCheckPoint(int id) {
  auto& list = Global::Instance()->CheckPointClssList;
  const int n = static_cast<int>(list.size());
  if (id >= 0 && id < n) {
    // An unlocked level must not drop back to an offer, and the tiles after it are left alone too.
    if (list[id]->status() == 2) return;
    list[id]->SetStatus(1);
    if (GameObject* o = TileOf(id))
      if (auto* tile = o->GetComponent<CheckPointItem>()) tile->OnSetCheckPointItem(list[id], id);
  }
  if (id >= n) Debug::Log("错误！！！传入错误的checkPoint的id");
  if (id + 1 >= 0 && id + 1 < n) {
    Debug::Log("后续关卡状态改变");
    // Binding again redraws each later tile from the status of the level before it, so one that
    // follows an unlocked level gets its offer.
    for (int j = id + 1; j < n; ++j)
      if (GameObject* o = TileOf(j))
        if (auto* tile = o->GetComponent<CheckPointItem>()) tile->OnSetCheckPointItem(list[j], j);
  }
}
