/*
 * Shows the result of a level run and leads the player on from it. Start looks up the parts, wires
 * the buttons and closes the panel; opening it then picks the passed or failed variant from
 * Global's IsPassLevel. A pass is rated through CheckPointPanel, paid into the stored diamond
 * balance and revealed star by star, while a failure shows the defeat mark and a pulsing line.
 * Both reveals are coroutines that hold the navigation buttons back until the end. Leaving by a
 * button closes the panel, resets the car and opens the home screen or the level list.
 */
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "collection/CollectPanel.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/ShowFPS.hpp"
#include "ui/endless/StartPanel.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"
#include "ui/level/LevelAnalytics.hpp"

using namespace engine;

namespace {
void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
void SetButtonShown(const Ref<ui::Button>& b, bool shown) {
  if (ui::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
// The filled look of a star is its first child, so the star itself stays visible as an empty
// outline when this is off. A star without children is left alone.
void SetFilled(GameObject* star, bool on) {
  if (star && star->transform()->childCount() > 0) star->transform()->GetChild(0)->gameObject()->SetActive(on);
}
// Shows `obj` growing back to its size from 1.3 times it.
void PopIn(GameObject* obj, float time) {
  if (!obj) return;
  obj->SetActive(true);
  // An object at scale 1 starts at 1.3 and shrinks to 1 at a steady rate. The resting size is read
  // at this moment, so the object must not be in the middle of another scale tween.
  Tween::ScaleFrom(obj, Tween::Args("scale", obj->transform()->localScale() * 1.3f, "time", time, "easeType", "linear"));
}
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}
}  // namespace

void CheckPointSettlementPanel::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "starShowTime", starShowTime);
  GameObject* o = nullptr;
  // The camera is taken from the entry only when the object is found there; otherwise Awake
  // searches for it by tag.
  if (context.ReadObject(entry, "settlementCamera", o)) settlementCamera = o;
}

void CheckPointSettlementPanel::Awake() {
  Screen::Awake();
  // Looked up before any result screen's first frame switches the camera off, which hides it from
  // a search by tag.
  if (!settlementCamera) settlementCamera = GameObject::FindWithTag("SettlementCamera");
  // The pulsing line's tween reports its value by this message name, so the name must match the
  // one given as "onupdate" in NotPassShowEffect. A value that is not a float is ignored.
  RegisterMessage("TryTextUpdate", [this](const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) TryTextUpdate(*f);
  });
}

void CheckPointSettlementPanel::Start() {
  passCheckPoint = PartObject("SetActive/PassCheckPoint");
  NotPassCheckPoint = PartObject("SetActive/NotPassCheckPoint");
  star1 = PartObject("SetActive/PassCheckPoint/Stars/Star1");
  star2 = PartObject("SetActive/PassCheckPoint/Stars/Star2");
  star3 = PartObject("SetActive/PassCheckPoint/Stars/Star3");
  comboText = Part<ui::Text>("SetActive/PassCheckPoint/Combo/ComboValue");
  heartText = Part<ui::Text>("SetActive/PassCheckPoint/Heart/HeartValue");
  diamondText = Part<ui::Text>("SetActive/PassCheckPoint/DiamondText");
  doubleBonusBtn = Part<ui::Button>("SetActive/PassCheckPoint/DoubleBonusButton");
  homePageBtn = Part<ui::Button>("SetActive/PassCheckPoint/HomePageButton");
  nextCheckPointBtn = Part<ui::Button>("SetActive/PassCheckPoint/NextCheckPointButton");
  notPassNextCheckPointBtn = Part<ui::Button>("SetActive/NotPassCheckPoint/NextCheckPointButton");
  notPassHomePageBtn = Part<ui::Button>("SetActive/NotPassCheckPoint/HomePageButton");
  addDiamondBtn = Part<ui::Button>("SetActive/NotPassCheckPoint/AddDiamondButton");
  defeatObj = PartObject("SetActive/NotPassCheckPoint/Defeat");
  pleaseTry_Text = Part<ui::Text>("SetActive/NotPassCheckPoint/WordText");
  // The passed and failed variants have their own button objects but share the three handlers, so
  // a change to a handler affects both.
  for (auto* b : {&doubleBonusBtn, &addDiamondBtn})
    if (ui::Button* button = b->Get()) button->onClick.AddListener([this] { OnDoubleBonusBtnClick(); });
  for (auto* b : {&homePageBtn, &notPassHomePageBtn})
    if (ui::Button* button = b->Get()) button->onClick.AddListener([this] { OnHomePageBtnClick(); });
  for (auto* b : {&nextCheckPointBtn, &notPassNextCheckPointBtn})
    if (ui::Button* button = b->Get()) button->onClick.AddListener([this] { OnNextCheckPointBtnClick(); });
  OnSetCheckPointSettlementPanelActive(false);
}

// Opens or closes the result. IsPassLevel must already hold the outcome of the run, because the
// variant, the sound and the payment follow from it. Each opening after a pass rates and pays
// again, so it must be called once per run.
void CheckPointSettlementPanel::OnSetCheckPointSettlementPanelActive(bool active) {
  const bool wasOpen = isOpen;
  isOpen = active;
  if (GameObject* cam = settlementCamera.Get()) cam->SetActive(active);
  if (!active) {
    // Only a panel that was open folds away. The first call from Start finds isOpen false and
    // hides it at once, with no closing animation.
    if (wasOpen)
      FoldClose();
    else
      ShowNow(false);
    return;
  }
  FoldShow();
  Global* g = Global::Instance();
  if (g->IsPassLevel) {
    Sound(SoundName::settlementPanel_Win);
    SetActive(passCheckPoint.Get(), true);
    SetActive(NotPassCheckPoint.Get(), false);
    UpdateShow();
    levelAnalytics::SendText("00005 UI Level Finish Show", g->CurCheckPointIdName);
    levelAnalytics::SendText("00011 Level GameOver Times", g->CurCheckPointIdName);
  } else {
    starsShown = 0;
    Sound(SoundName::settlementPanel_Fail);
    SetActive(NotPassCheckPoint.Get(), true);
    SetActive(passCheckPoint.Get(), false);
    StartCoroutine(NotPassShowEffect());
    levelAnalytics::SendText("00006 UI Level Defeat Show", g->CurCheckPointIdName);
  }
  // The car is shown before the result camera; without one it would be left in the world.
  if (settlementCamera)
    if (CollectPanel* c = CollectPanel::Instance()) c->SpawnSelectCar(Global::SpawnSelectCarPlace::SettlementCamera);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
  if (ShowFPS* fps = ShowFPS::Instance()) fps->StopCountFps();
}

// Fills in the passed variant. Rating comes first because GetCurGetStarsNum also stores a better
// result, which the star totals refreshed at the end depend on. Without a level list both the
// rating and the reward are 0.
void CheckPointSettlementPanel::UpdateShow() {
  Global* g = Global::Instance();
  CheckPointPanel* list = CheckPointPanel::Instance();
  const std::string& name = g->CurCheckPointIdName;
  const int stars = list ? list->GetCurGetStarsNum() : 0;
  starsShown = stars;
  if (stars >= 1 && stars <= 3) {
    // All three stars are set on each pass, so a star filled by an earlier result is emptied
    // again. A rating of 2 fills the first two and clears the third.
    SetFilled(star1.Get(), true);
    SetFilled(star2.Get(), stars >= 2);
    SetFilled(star3.Get(), stars >= 3);
  } else {
    Debug::Log("错误！！！通关后至少1颗星，返回的星数量错误");
  }
  levelAnalytics::SendTextNumber("00014 Finish Level rating", "关卡：" + name, stars);
  Debug::Log("关卡完获得星星数和关卡名称00014：" + std::to_string(stars) + "  " + name);

  if (ui::Text* t = comboText.Get()) t->text = std::to_string(g->CurMaxCombo);
  levelAnalytics::SendTextNumber("00015 Finish Level Combos", "关卡：" + name, g->CurMaxCombo);
  Debug::Log("关卡完获得最大combo数和关卡名称00015：" + std::to_string(g->CurMaxCombo) + "  " + name);

  if (ui::Text* t = heartText.Get()) t->text = std::to_string(g->Heart);
  levelAnalytics::SendTextNumber("00016 Finish Level Props", name, g->Heart);
  Debug::Log("关卡完获得道具个数和关卡名称00016：" + std::to_string(g->Heart) + "  " + name);

  // Paid on every pass of the level, not only the first.
  const int reward = list ? list->GetCurAddDiamondNum() : 0;
  if (ui::Text* t = diamondText.Get()) t->text = "+" + std::to_string(reward);
  // The reward is added to the saved balance before the display is told to refresh: 250 diamonds
  // and a reward of 50 are stored as 300.
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + reward);
  if (DiamondPanel* d = DiamondPanel::Instance()) d->ChangeDiamondText();

  if (list) list->GetCurHadStarsNum();
  StartCoroutine(PassShowEffect());
}

// With starShowTime at 0.3 the stars pop in at 0.3, 0.6 and 0.9 s, the reward text comes with the
// third, and the buttons follow at 1.2 s. All three stars appear whatever the rating; their fill,
// set in UpdateShow, shows how many were earned.
Routine CheckPointSettlementPanel::PassShowEffect() {
  for (GameObject* o : {star1.Get(), star2.Get(), star3.Get()}) SetActive(o, false);
  SetButtonShown(homePageBtn, false);
  SetButtonShown(nextCheckPointBtn, false);
  if (ui::Text* t = diamondText.Get()) t->gameObject()->SetActive(false);
  co_await WaitForSeconds(0.3f);
  PopIn(star1.Get(), starShowTime);
  co_await WaitForSeconds(starShowTime);
  PopIn(star2.Get(), starShowTime);
  co_await WaitForSeconds(starShowTime);
  PopIn(star3.Get(), starShowTime);
  if (ui::Text* t = diamondText.Get()) t->gameObject()->SetActive(true);
  co_await WaitForSeconds(starShowTime);
  SetButtonShown(homePageBtn, true);
  SetButtonShown(nextCheckPointBtn, true);
}

// With starShowTime at 0.3 the defeat mark pops in at 0.3 s and the buttons return at 0.6 s.
Routine CheckPointSettlementPanel::NotPassShowEffect() {
  Debug::Log("关卡失败界面效果");
  SetActive(defeatObj.Get(), false);
  SetButtonShown(notPassHomePageBtn, false);
  SetButtonShown(notPassNextCheckPointBtn, false);
  co_await WaitForSeconds(starShowTime);
  // The value runs from 1 to 0 in one second and back in the next, without end. It is tied to the
  // panel's own object, which is the one OnClosed stops.
  Tween::ValueTo(gameObject(), Tween::Args("from", 1.0f, "to", 0.0f, "time", 1.0f, "easeType", "linear", "loopType",
                                           "pingPong", "onupdate", "TryTextUpdate"));
  PopIn(defeatObj.Get(), starShowTime);
  co_await WaitForSeconds(starShowTime);
  SetButtonShown(notPassHomePageBtn, true);
  SetButtonShown(notPassNextCheckPointBtn, true);
}

void CheckPointSettlementPanel::TryTextUpdate(float value) {
  if (ui::Text* t = pleaseTry_Text.Get()) t->color.a = value;
}

// Adds a fixed 100 diamonds, independent of the level's reward, and saves them before the display
// is refreshed.
void CheckPointSettlementPanel::OnDoubleBonusBtnClick() {
  Sound(SoundName::clam_Btn);
  Debug::Log("normal8");
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + 100);
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    d->OnUIDiamondEffectShow();
    d->ChangeDiamondText();
  }
}

void CheckPointSettlementPanel::OnHomePageBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("normal9");
  OnSetCheckPointSettlementPanelActive(false);
  if (CarControllTest* car = CarControllTest::Instance()) car->ResetCarPos();
  if (StartPanel* home = StartPanel::Instance()) home->OnSetStartPanelActive(true);
}

// Returns to the level list, where the player picks the next level; no level is started from here.
void CheckPointSettlementPanel::OnNextCheckPointBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("normal10");
  OnSetCheckPointSettlementPanelActive(false);
  if (CarControllTest* car = CarControllTest::Instance()) car->ResetCarPos();
  if (CheckPointPanel* list = CheckPointPanel::Instance()) list->OnSetCheckPointPanelActive(true);
}

void CheckPointSettlementPanel::OnClosed() { Tween::Stop(gameObject()); }  // ends the pulsing line
