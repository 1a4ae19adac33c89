/*
 * Draws one achievement row and hands its button clicks to the panel. Initialize finds the row's
 * children by path and hooks up the buttons, so it has to run before a record is bound.
 * OnSetAchievementItem binds the record and calls UpdateShow, which fills the texts, tests the
 * goal against PlayerPrefs and may change the record's status before DrawStatus chooses what is
 * visible. The record is shared, so its other holders see that change too.
 */
#include "achievements/AchievementItem.hpp"

#include <string>

#include "achievements/AchievementPanel.hpp"
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

using namespace engine;

namespace {

constexpr Color kHad = Color::From255(203, 208, 209);
constexpr Color kGreen = Color::From255(127, 233, 31);
constexpr Color kGrey = Color::From255(144, 144, 144);
constexpr Color kDescribeMet = Color::From255(133, 231, 248);
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}

// Show, Paint and Write skip a ref that yields null, so a row lacking one part still draws the
// rest.
void Show(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

void Paint(const Ref<ui::Text>& t, const Color& c) {
  if (ui::Text* text = t.Get()) text->color = c;
}

void Write(const Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.Get()) text->text = s;
}

// Which stored record a label type compares, and whether that label is counted up ("had / need")
// or judged once. Two labels share the perfect-turn record.
struct LabelSource {
  const char* key;
  bool cumulative;
};

LabelSource SourceOf(LabelType type) {
  switch (type) {
    case LabelType::scoreInSingleRound: return {PrefsTags::achievement_scoreInSingleRound, false};
    case LabelType::cumulativeScore: return {PrefsTags::bestScore, true};
    case LabelType::consecutivePerfectTurns: return {PrefsTags::achievement_consecutivePerfectTurns, false};
    case LabelType::feverMode: return {PrefsTags::achievement_feverMode, true};
    case LabelType::cumulativeDiamond: return {PrefsTags::cumulativeDiamond, true};
    case LabelType::cumulativePerfectTurns: return {PrefsTags::achievement_consecutivePerfectTurns, true};
    case LabelType::exactilyScore: return {PrefsTags::achievement_exactilyScore, false};
    case LabelType::scoreWithoutPerfectTurns: return {PrefsTags::achievement_scoreWithoutPerfectTurns, false};
  }
  // Reached only by a value the switch does not list; ConditionMet takes the null key as "not
  // met".
  return {nullptr, false};
}

}  // namespace

// A missing child is logged and returned as null, so a layout that has drifted from the paths
// shows up in the log.
GameObject* AchievementItem::Child(const char* path) const {
  Transform* t = transform()->Find(path);
  if (!t) {
    Debug::LogWarning(std::string("AchievementItem: no child \"") + path + "\" below row " + gameObject()->name);
    return nullptr;
  }
  return t->gameObject();
}

// Warns only when the object exists without the component; if the object itself is missing, Child
// has already logged it.
template <class T>
T* AchievementItem::ChildPart(const char* path) const {
  GameObject* o = Child(path);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (o && !c)
    Debug::LogWarning(std::string("AchievementItem: no ") + T::kTypeName + " at \"" + path + "\" below row " +
                      gameObject()->name);
  return c;
}

// Awake calls this. Another call would add the click listeners again, and one click would then run
// its handler twice.
void AchievementItem::Initialize() {
  skipBG = Child("SkipBG");
  unLockBG = Child("UnlockBG");
  toBeUnlockBG = Child("ToBeUnlockBG");
  lockBG = Child("LockBG");
  cumulativeObj = Child("Cumulative");
  cumulative_HadText = ChildPart<ui::Text>("Cumulative/HadText");
  cumulative_NeedText = ChildPart<ui::Text>("Cumulative/NeedText");
  cumulative_xiegang = ChildPart<ui::Text>("Cumulative/xiegang");
  skipBG_IdText = ChildPart<ui::Text>("SkipBG/Text");
  unlockBG_IdText = ChildPart<ui::Text>("UnlockBG/Text");
  describeText = ChildPart<ui::Text>("DescribeText");
  diamondText = ChildPart<ui::Text>("DiamondText");
  watchAdvBtn = ChildPart<ui::Button>("ToBeUnlockBG/WatchAdvButton");
  watchAdvBtn_hadAdvText = ChildPart<ui::Text>("ToBeUnlockBG/WatchAdvButton/HadAdvText");
  watchAdvBtn_NeedAdvText = ChildPart<ui::Text>("ToBeUnlockBG/WatchAdvButton/NeedAdvText");
  costDiamondBtn = ChildPart<ui::Button>("ToBeUnlockBG/CostDiamondButton");
  costDiamondBtn_DiamondText = ChildPart<ui::Text>("ToBeUnlockBG/CostDiamondButton/HadDiamondText");
  unlockBg_clamBtn = ChildPart<ui::Button>("UnlockBG/ClamButton");
  unlockBg_finishStatus = Child("UnlockBG/FinishStatus");
  if (ui::Button* b = watchAdvBtn.Get()) b->onClick.AddListener([this] { OnWatchBtnClick(); });
  if (ui::Button* b = costDiamondBtn.Get()) b->onClick.AddListener([this] { OnCostDiamondBtnClick(); });
  if (ui::Button* b = unlockBg_clamBtn.Get()) b->onClick.AddListener([this] { OnClamBtnClick(); });
}

// `id` is what the buttons pass to the panel; the number drawn on the row is the record's own
// Id().
void AchievementItem::OnSetAchievementItem(std::shared_ptr<AchievementClass> achievement, int id) {
  _achievement = std::move(achievement);
  _id = id;
  UpdateShow();
}

// The count is capped at the goal: with a condition of 50, a stored 72 gives had 50 and true, a
// stored 30 gives had 30 and false.
bool AchievementItem::ConditionMet(const AchievementClass& a, int* had, int* need) {
  const LabelSource src = SourceOf(a.LabeType());
  // Returns without touching `had` and `need`, so callers must set them beforehand.
  if (!src.key || src.cumulative != a.IsShowCumulative()) return false;
  const int v = PlayerPrefs::GetInt(src.key);
  const bool met = v >= a.Condition();
  if (had) *had = met ? a.Condition() : v;
  if (need) *need = a.Condition();
  return met;
}

void AchievementItem::UpdateShow() {
  AchievementClass* a = _achievement.get();
  if (!a) return;
  Write(skipBG_IdText, std::to_string(a->Id()));
  Write(unlockBG_IdText, std::to_string(a->Id()));
  Write(describeText, a->Descirbe());
  Write(diamondText, "+" + std::to_string(a->RewardDiamond()));

  Show(cumulativeObj, a->IsShowCumulative());
  int had = 0, need = 0;
  const bool met = ConditionMet(*a, &had, &need);
  // The same match ConditionMet requires; without it a mismatched row would show the preset zeros
  // as progress.
  if (a->IsShowCumulative() && SourceOf(a->LabeType()).cumulative) {
    Write(cumulative_HadText, std::to_string(had));
    Write(cumulative_NeedText, std::to_string(need));
  }
  // A skipped or claimed achievement keeps its status; any other becomes claimable.
  if (met && (a->Status() == 0 || a->Status() == 1 || a->Status() == 3)) a->SetStatus(3);
  // Comes after the status change, so a goal just met shows as claimable in this same draw.
  DrawStatus();
}

// Uses the record without a null check; its caller UpdateShow has already returned for an unbound
// row.
void AchievementItem::DrawStatus() {
  AchievementClass* a = _achievement.get();
  const int s = a->Status();
  // An unknown status leaves the row as it was last drawn.
  if (s > 4) {
    Debug::Log("错误！！！成就列表不可能存在当前状态");
    return;
  }
  // All four backgrounds are set on every draw, so a row moving from status 1 to 3 hides the old
  // one as it shows the new. Statuses 3 and 4 share a background.
  Show(lockBG, s == 0);
  Show(toBeUnlockBG, s == 1);
  Show(skipBG, s == 2);
  Show(unLockBG, s == 3 || s == 4);
  if (s == 1) {
    Paint(cumulative_HadText, kHad);
    Paint(cumulative_NeedText, kGreen);
    Paint(diamondText, kWhite);
    if (ui::Text* t = diamondText.Get(); t && t->transform()->childCount() > 0)
      t->transform()->GetChild(0)->gameObject()->SetActive(true);
    // One unlock button replaces the other: the advert one shows progress and need, the diamond
    // one a price, so a cost of 50 reads "-50".
    if (a->UnlockType() == UnlockType::adv) {
      if (ui::Button* b = costDiamondBtn.Get()) b->gameObject()->SetActive(false);
      if (ui::Button* b = watchAdvBtn.Get()) b->gameObject()->SetActive(true);
      Write(watchAdvBtn_hadAdvText, std::to_string(a->CurUnlockCost()));
      Write(watchAdvBtn_NeedAdvText, std::to_string(a->UnlockCost()));
    } else if (a->UnlockType() == UnlockType::diamond) {
      if (ui::Button* b = costDiamondBtn.Get()) b->gameObject()->SetActive(true);
      if (ui::Button* b = watchAdvBtn.Get()) b->gameObject()->SetActive(false);
      Write(costDiamondBtn_DiamondText, "-" + std::to_string(a->UnlockCost()));
    }
  } else if (s == 2) {
    Paint(cumulative_HadText, kGrey);
    Paint(cumulative_xiegang, kGrey);
    Paint(diamondText, kGrey);
    Paint(describeText, kGrey);
  } else if (s == 3 || s == 4) {
    Paint(cumulative_HadText, kGreen);
    Paint(cumulative_xiegang, kGreen);
    Paint(cumulative_NeedText, kGreen);
    Paint(diamondText, kWhite);
    Paint(describeText, kDescribeMet);
    // On the shared background, the button is there only while the reward is claimable (3), the
    // finished mark only afterwards (4).
    if (ui::Button* b = unlockBg_clamBtn.Get()) b->gameObject()->SetActive(s == 3);
    Show(unlockBg_finishStatus, s == 4);
  }
}

// The row changes nothing itself; it names its `_id` and leaves the action to the panel, if there
// is one.
void AchievementItem::OnWatchBtnClick() {
  Sound(SoundName::unlock_btn);
  if (AchievementPanel* p = AchievementPanel::Instance()) p->OnExecuteAchievement(_id);
}

void AchievementItem::OnCostDiamondBtnClick() {
  Sound(SoundName::unlock_btn);
  if (AchievementPanel* p = AchievementPanel::Instance()) p->OnExecuteAchievement(_id);
}

void AchievementItem::OnClamBtnClick() {
  Sound(SoundName::clam_Btn);
  if (AchievementPanel* p = AchievementPanel::Instance()) p->OnExecuteAchievement(_id);
  // Reports the record's Id(), not `_id`, with 0 for an unbound row. The analytics event waits on
  // IsEnvReady, while the log line is written either way.
  const int id = _achievement ? _achievement->Id() : 0;
  if (QIVADHelper::Instance()->IsEnvReady())
    QIVAnalytics::ClickRecordInt("00018 Finish Achievement Times ", id, QIVAnalytics::EventType::logEventThenFlush);
  Debug::Log("完成成就编号00018：" + std::to_string(id));
}
