/*
 * Keeps row i showing record i of the shared achievement list and carries out what a press does to
 * that record. A press moves status 1 to 2 by payment or counted presses, and status 3 to 4 by
 * paying out the reward; other values are only logged. Start must have built the rows before the
 * panel opens, since a refresh without rows does nothing but log.
 */
#include "achievements/AchievementPanel.hpp"

#include <string>

#include "achievements/AchievementItem.hpp"
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {

constexpr const char* kContent = "SetActive/Scroll View/Viewport/Content";
constexpr const char* kRowPrefab = "Prefab/UI/AchievementItem";
constexpr float kRowHeight = 230.0f;  // canvas units from one row's top to the next
constexpr auto kFlush = QIVAnalytics::EventType::logEventThenFlush;

bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }

void RefreshDiamonds(bool gain) {
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    d->ChangeDiamondText();
    if (gain) d->OnUIDiamondEffectShow();
  }
}

}  // namespace

void AchievementPanel::Awake() {
  Screen::Awake();
  parentTransfrom = PartObject(kContent);
  closeButton = PartObject("SetActive/CloseButton");
  ListenButton("SetActive/CloseButton", [this] { OnCloseBtnClick(); });
}

void AchievementPanel::Start() {
  InitAchievementList();
  ShowNow(false);
}

void AchievementPanel::OnSetAchievementPanelActive(bool active) {
  if (!active) {
    FlyClose();
    return;
  }
  FlyShow();
  OnSetNextAchievementToBeUnlock();
  OnRefreshAchievementPanel();
  if (Ready()) QIVAnalytics::Click("00003 UI Challenges Show", kFlush);
}

void AchievementPanel::OnCloseBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal1");
  OnSetAchievementPanelActive(false);
  if (StartPanel* home = StartPanel::Instance()) home->OnSetStartPanelActive(true);
}

// Can run again: rows already under the container count, so only the shortfall is made. With 5
// records, 3 existing rows get 2 more, while 7 existing rows have the last 2 switched off.
void AchievementPanel::InitAchievementList() {
  GameObject* container = parentTransfrom.Get();
  if (!container) return;
  Transform* content = container->transform();
  const auto& list = Global::Instance()->AchievementClassList;
  // The rows are made from one template, as many as there are records, so record i always has
  // row i however the shipped list grows.
  auto prefab = Resources::Load<Prefab>(kRowPrefab);
  while (content->childCount() < static_cast<int>(list.size())) {
    GameObject* row = prefab ? Instantiate(prefab, content) : nullptr;
    if (!row) {
      Debug::LogWarning(std::string("AchievementPanel: row template \"") + kRowPrefab + "\" missing; " +
                        std::to_string(list.size() - content->childCount()) + " achievements have no row");
      break;
    }
    row->name = "AchievementItem" + std::to_string(content->childCount() - 1);
  }
  achievementItemGOList.clear();
  for (int i = 0; i < content->childCount(); ++i) {
    GameObject* row = content->GetChild(i)->gameObject();
    if (auto* rt = row->GetComponent<ui::RectTransform>()) {
      // Anchor and pivot both sit at the top centre, so the offset is the distance of the row's
      // top edge from the container's top: row 3 lies at -690.
      rt->anchorMin = rt->anchorMax = Vector2(0.5f, 1.0f);
      rt->pivot = Vector2(0.5f, 1.0f);
      rt->anchoredPosition = Vector2(0.0f, -kRowHeight * static_cast<float>(i));
    }
    AchievementItem* item = row->GetComponent<AchievementItem>();
    // A row without the component still takes its place as an empty reference; leaving it out
    // would shift later rows off their records.
    achievementItemGOList.emplace_back(item);
    if (item && i < static_cast<int>(list.size())) item->OnSetAchievementItem(list[i], i);
    row->SetActive(i < static_cast<int>(list.size()));
  }
  // Sized by records rather than rows, so switched-off rows add no blank space: 10 records give
  // 2300.
  if (auto* rt = content->gameObject()->GetComponent<ui::RectTransform>())
    rt->sizeDelta.y = kRowHeight * static_cast<float>(list.size());
}

AchievementItem* AchievementPanel::Row(int id) const {
  if (id < 0 || id >= static_cast<int>(achievementItemGOList.size())) return nullptr;
  return achievementItemGOList[id].Get();
}

// Takes the first record in list order with status 0 or 1, sets it to 1 and stops. Statuses 2, 0,
// 0 become 2, 1, 0, and a second call changes nothing.
void AchievementPanel::OnSetNextAchievementToBeUnlock() {
  const auto& list = Global::Instance()->AchievementClassList;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (list[i]->Status() != 0 && list[i]->Status() != 1) continue;
    list[i]->SetStatus(1);
    if (AchievementItem* row = Row(i)) row->OnSetAchievementItem(list[i], i);
    return;
  }
}

void AchievementPanel::OnRefreshAchievementPanel() {
  if (achievementItemGOList.empty()) {
    Debug::Log("错误！！！成就刷新时数组不可能为空");
    return;
  }
  const auto& list = Global::Instance()->AchievementClassList;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (AchievementItem* row = Row(i)) row->OnSetAchievementItem(list[i], i);
}

// The caller must have checked id. The new status goes in before the promotion, or the search
// could stop at this same record; the save comes last so that it covers both changes.
void AchievementPanel::ChangeStatus(int id, int status) {
  const auto& list = Global::Instance()->AchievementClassList;
  list[id]->SetStatus(status);
  if (AchievementItem* row = Row(id)) row->OnSetAchievementItem(list[id], id);
  OnSetNextAchievementToBeUnlock();
  if (AudioManager* a = AudioManager::Instance()) a->SaveAchievementJsonData();
}

// id is the position in the list, not the record's own Id().
void AchievementPanel::OnExecuteAchievement(int id) {
  const auto& list = Global::Instance()->AchievementClassList;
  if (id < 0 || id >= static_cast<int>(list.size())) {
    Debug::Log("错误！！！处理的成就状态不存在");
    return;
  }
  AchievementClass& a = *list[id];
  if (a.Status() == 3) {
    // The move to status 4 ends the claim: a second press finds neither 3 nor 1 and pays nothing.
    PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + a.RewardDiamond());
    RefreshDiamonds(true);
    ChangeStatus(id, 4);
    return;
  }
  if (a.Status() != 1) {
    Debug::Log("错误！！！处理的成就状态不存在");
    return;
  }
  if (a.UnlockType() == UnlockType::diamond) {
    const int diamonds = PlayerPrefs::GetInt(PrefsTags::diamond);
    // An exact balance is enough: at a cost of 30, 30 diamonds leave 0, while 29 change nothing.
    if (diamonds < a.UnlockCost()) {
      Debug::Log("钻石不够，无法解锁该成就");
      return;
    }
    PlayerPrefs::SetInt(PrefsTags::diamond, diamonds - a.UnlockCost());
    RefreshDiamonds(false);
    ChangeStatus(id, 2);
    if (Ready())
      QIVAnalytics::ClickRecordString("00019 Achievement SKIP Click Times ",
                                      "花钱解锁的成就编号：" + std::to_string(a.Id()), kFlush);
    Debug::Log("花钱解锁的成就00019：" + std::to_string(a.Id()));
  } else if (a.UnlockType() == UnlockType::adv) {
    // One press counts as one watched advert; no advert is requested.
    if (a.CurUnlockCost() < a.UnlockCost()) {
      a.SetCurUnlockCost(a.CurUnlockCost() + 1);
      if (AchievementItem* row = Row(id)) row->OnSetAchievementItem(list[id], id);
    }
    // Tested after the count, so the press that reaches the cost also unlocks: at cost 3, counting
    // from 0, the third press moves the status to 2.
    if (a.CurUnlockCost() >= a.UnlockCost()) ChangeStatus(id, 2);
  }
}
