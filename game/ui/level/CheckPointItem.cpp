/*
 * Binds a level to its tile and turns star totals, diamonds or advert presses into an unlocked
 * level. Binding installs a callback on the level, so a status change made elsewhere comes back
 * here as a redraw. The status decides what is drawn and allowed: 0 is locked, 1 is offered for
 * unlocking, 2 is playable. Stars are checked per frame while the level list is active, and the
 * two buttons are the other ways to unlock. After each kind of unlock CheckPointPanel is given the
 * next id, so that the following level can be offered.
 */
#include "ui/level/CheckPointItem.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "data/CheckPointClass.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/LevelAnalytics.hpp"
#include "ui/level/PointerClickListener.hpp"

using namespace engine;

namespace {

// Gives null when the path is not found. Part, SetText and SetActive pass that on or ignore it, so
// a tile lacking some part still works with the rest.
GameObject* Obj(Transform* root, const char* path) {
  Transform* t = root->Find(path);
  return t ? t->gameObject() : nullptr;
}
template <class T>
T* Part(Transform* root, const char* path) {
  GameObject* o = Obj(root, path);
  return o ? o->GetComponent<T>() : nullptr;
}
void SetText(const Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* text = t.Get()) text->text = s;
}
void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
void ButtonSound() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
}

// The stored star total of a rank, or -2 for a rank that does not exist.
int StoredRankStars(int rank) {
  static const char* keys[] = {PrefsTags::checkPointStars1, PrefsTags::checkPointStars2,
                               PrefsTags::checkPointStars3, PrefsTags::checkPointStars4};
  // The failure value is -2 because -1 is a real stored value: CheckPointPanel writes it for a
  // rank that is not open yet.
  if (rank < 1 || rank > 4) return -2;
  return PlayerPrefs::GetInt(keys[rank - 1]);
}

// Reads the copies held in Global, which the panel refreshes from the stored totals when it opens.
// Update uses these each frame instead of going to PlayerPrefs.
int RankStars(int rank) {
  Global* g = Global::Instance();
  switch (rank) {
    case 1: return g->CheckPointStars1;
    case 2: return g->CheckPointStars2;
    case 3: return g->CheckPointStars3;
    case 4: return g->CheckPointStars4;
    default: return -1;
  }
}

}  // namespace

void CheckPointItem::Initialize() {
  // Both Awake and OnSetCheckPointItem come through here, in either order. A second pass would add
  // the button listeners again, and one press would then be handled twice.
  if (initialized_) return;
  initialized_ = true;
  Transform* t = transform();
  checkPointNameText = Part<ui::Text>(t, "CheckPointName");
  stars1 = Obj(t, "Star1");
  stars2 = Obj(t, "Star2");
  stars3 = Obj(t, "Star3");
  unChoose = Obj(t, "Unchoose");
  choose = Obj(t, "Choose");
  unlockStatus = Obj(t, "UnlockStatus");
  lockStatus = Obj(t, "LockStatus");
  diamondUnlockBtn = Part<ui::Button>(t, "UnlockStatus/DiamondUnlockButton");
  advUnlockBtn = Part<ui::Button>(t, "UnlockStatus/AdvUnlockButton");
  unlockNeedStarsText = Part<ui::Text>(t, "UnlockStatus/NeedStarsText");
  unlockHadStarsText = Part<ui::Text>(t, "UnlockStatus/HadStarsText");
  lockNeedStarsText = Part<ui::Text>(t, "LockStatus/NeedStarsText");
  lockHadStarsText = Part<ui::Text>(t, "LockStatus/HadStarsText");
  diamondText = Part<ui::Text>(t, "UnlockStatus/DiamondUnlockButton/DiamondText");
  hadAdvText = Part<ui::Text>(t, "UnlockStatus/AdvUnlockButton/Adv/HadAdvText");
  needAdvText = Part<ui::Text>(t, "UnlockStatus/AdvUnlockButton/Adv/NeedAdvText");
  _toggle = gameObject()->GetComponent<ui::Toggle>();
  if (ui::Button* b = diamondUnlockBtn.Get()) b->onClick.AddListener([this] { OnDiamondUnlockBtnClick(); });
  if (ui::Button* b = advUnlockBtn.Get()) b->onClick.AddListener([this] { OnAdvUnlockBtnClick(); });
  // The click starts the level; the toggle's value change below just swaps the unChoose marker.
  // They are kept apart because a toggle can also change without being clicked, as when another
  // tile in its group is chosen.
  PointerClickListener::Get(gameObject())->onClick = [this](GameObject* go) { OnToggleClick(go); };
  if (ui::Toggle* tg = _toggle.Get()) tg->onValueChanged.AddListener([this](bool) { OnChooseChanged(); });
}

void CheckPointItem::OnDestroy() {
  // The level outlives its tile: it must not call into a tile that is gone.
  if (_checkPoint) _checkPoint->OnCheckPointChange = nullptr;
}

void CheckPointItem::OnSetCheckPointItem(std::shared_ptr<CheckPointClass> checkPoint, int id) {
  Initialize();
  _checkPoint = std::move(checkPoint);
  _id = id;
  if (!_checkPoint) return;
  // The level is shared with the list and can send a notification when this tile no longer exists,
  // so the callback holds a Ref and checks it instead of capturing this.
  Ref<CheckPointItem> self(this);
  _checkPoint->OnCheckPointChange = [self] {
    if (CheckPointItem* tile = self.Get()) tile->OnCheckPointChange();
  };
  UpdateShow();
}

void CheckPointItem::UpdateShow() {
  if (!_checkPoint) return;
  CheckPointClass& level = *_checkPoint;
  SetText(checkPointNameText, level.checkPointName());

  if (level.unlockType() == "diamond") {
    if (ui::Button* b = advUnlockBtn.Get()) b->gameObject()->SetActive(false);
    if (ui::Button* b = diamondUnlockBtn.Get()) b->gameObject()->SetActive(true);
    SetText(diamondText, std::to_string(level.unlockCost()));
  } else if (level.unlockType() == "adv") {
    if (ui::Button* b = diamondUnlockBtn.Get()) b->gameObject()->SetActive(false);
    if (ui::Button* b = advUnlockBtn.Get()) b->gameObject()->SetActive(true);
    SetText(needAdvText, std::to_string(level.unlockCost()));
    // A negative count leaves the text as it was.
    if (level.curUnlockCost() >= 0) SetText(hadAdvText, std::to_string(level.curUnlockCost()));
  } else {
    Debug::Log("错误！！！输入错误的关卡解锁类型");
  }

  const int stored = StoredRankStars(level.rank());
  // A rank that is not open is stored as -1 and shown as 0. For an invalid rank the old text
  // stays.
  if (stored != -2) SetText(unlockHadStarsText, std::to_string(stored < 0 ? 0 : stored));
  if (ui::Text* from = unlockHadStarsText.Get()) SetText(lockHadStarsText, from->text);
  SetText(unlockNeedStarsText, std::to_string(level.costStars()));
  SetText(lockNeedStarsText, std::to_string(level.costStars()));

  // The level after an unlocked one is offered for unlocking.
  Global* g = Global::Instance();
  // Tile 5 looks at level 4, and tile 0 has no level before it. The last test keeps a level that
  // is already unlocked from falling back to an offer.
  if (_id > 0 && _id - 1 < static_cast<int>(g->CheckPointClssList.size()) &&
      g->CheckPointClssList[_id - 1]->status() == 2 && level.status() != 2)
    level.SetStatus(1);  // redraws this tile through the change notification

  const int status = level.status();
  if (status < 0 || status > 2) {
    Debug::Log("错误！！！错误的关卡状态");
    return;
  }
  // Status 2 hides both overlays and is the one state in which the toggle can be used.
  SetActive(unlockStatus.Get(), status == 1);
  SetActive(lockStatus.Get(), status == 0);
  if (ui::Toggle* tg = _toggle.Get()) tg->interactable = status == 2;
  if (status == 2) OnShowUnChoose(level.hadStars());
}

void CheckPointItem::OnShowUnChoose(int starsNum) {
  GameObject* stars[] = {stars1.Get(), stars2.Get(), stars3.Get()};
  auto filled = [](GameObject* star, bool on) {
    // The first child of a star is its filled picture; the star object itself stays as it is.
    if (star && star->transform()->childCount() > 0) star->transform()->GetChild(0)->gameObject()->SetActive(on);
  };
  if (starsNum == 0) {
    for (GameObject* s : stars) filled(s, false);
    SetActive(unChoose.Get(), false);
    return;
  }
  if (starsNum < 1 || starsNum > 3) {
    Debug::Log("错误！！！输入错误的星星数量");
    return;
  }
  // Two stars fill the first and second and clear the third, so a redraw also removes fillings
  // left from before.
  for (int i = 0; i < 3; ++i) filled(stars[i], i < starsNum);
  ui::Toggle* tg = _toggle.Get();
  // A redraw must not bring the marker back on the tile that is currently chosen.
  if (!tg || !tg->isOn()) SetActive(unChoose.Get(), true);
}

void CheckPointItem::OnChooseChanged() {
  ui::Toggle* tg = _toggle.Get();
  SetActive(unChoose.Get(), !(tg && tg->isOn()));
}

void CheckPointItem::OnToggleClick(GameObject*) {
  // The click comes through its own listener and not through the toggle, so the status has to be
  // checked here as well.
  if (!_checkPoint || _checkPoint->status() != 2) return;
  Debug::Log("开始该关卡：" + _checkPoint->checkPointName());
  if (CheckPointPanel* p = CheckPointPanel::Instance()) p->OnExecuteStartGame(_id);
}

void CheckPointItem::Update() {
  if (!_checkPoint || !Global::Instance()->IsCheckPointPanelActive) return;
  CheckPointClass& level = *_checkPoint;
  if (level.status() == 2 || level.rank() < 1 || level.rank() > 4) return;
  // A rank not opened yet holds -1 stars, which pays for no level.
  if (RankStars(level.rank()) >= level.costStars()) {
    // Status 2 also ends this check in later frames, so the next level is announced once.
    level.SetStatus(2);
    if (CheckPointPanel* p = CheckPointPanel::Instance()) p->OnUnlockNextCheckPoint(_id + 1);
  }
}

void CheckPointItem::OnDiamondUnlockBtnClick() {
  ButtonSound();
  Debug::Log("normal4");
  if (!_checkPoint) return;
  CheckPointClass& level = *_checkPoint;
  const int diamonds = PlayerPrefs::GetInt(PrefsTags::diamond);
  // Having exactly the price is enough: 80 diamonds buy a level costing 80 and leave 0.
  if (diamonds < level.unlockCost()) {
    Debug::Log("钻石不够");
    return;
  }
  levelAnalytics::SendText("00017 Level SKIP Click Times", "用金币解锁的关卡ID：" + level.checkPointName());
  Debug::Log("用钻石解锁的关卡ID00017：" + level.checkPointName());
  level.SetStatus(2);
  PlayerPrefs::SetInt(PrefsTags::diamond, diamonds - level.unlockCost());
  if (DiamondPanel* d = DiamondPanel::Instance()) d->ChangeDiamondText();
  if (CheckPointPanel* p = CheckPointPanel::Instance()) p->OnUnlockNextCheckPoint(_id + 1);
  // Saved last, so the data written already has this level's new status and the offer made to the
  // next one.
  SaveBoughtLevel();
}

void CheckPointItem::OnAdvUnlockBtnClick() {
  ButtonSound();
  Debug::Log("normal5");
  if (!_checkPoint) return;
  CheckPointClass& level = *_checkPoint;
  Debug::Log("要看广告的次数：" + std::to_string(level.curUnlockCost()));
  // No advert is shown: a press counts as one watched advert.
  if (level.curUnlockCost() > 0) {
    level.SetCurUnlockCost(level.curUnlockCost() - 1);
    UpdateShow();
  }
  // Tested after the decrease and not as an else, so the press that reaches 0 also unlocks. A
  // count of 3 goes to 2, then 1, and the third press opens the level. A count already at 0 opens
  // it at the first press.
  if (level.curUnlockCost() == 0) {
    Debug::Log("关卡解锁了");
    level.SetStatus(2);
    if (CheckPointPanel* p = CheckPointPanel::Instance()) p->OnUnlockNextCheckPoint(_id + 1);
  }
  // Runs after presses that merely lower the count too, not just after the unlocking one.
  SaveBoughtLevel();
}

void CheckPointItem::SaveBoughtLevel() {
  // The diamonds spent are stored at once; a level paid for must not wait for the list to close,
  // or leaving the game on the list would keep the price and lose the level.
  if (AudioManager* a = AudioManager::Instance()) a->SaveCheckPointJsonData();
}
