/*
 * Runs the home screen: it finds its buttons and images, opens the other screens and starts play
 * in the chosen mode. Showing and hiding go through OnSetStartPanelActive, whose tweens send
 * messages back to this object, so the content is switched off when the closing slide ends. Update
 * feeds two play timers and handles the back key, both for the quit board and for the menus.
 * Endless play starts straight from the start button, while level play goes on to the level list.
 */
#include "ui/endless/StartPanel.hpp"

#include "achievements/AchievementPanel.hpp"
#include "settings/SettingPanel.hpp"
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CameraFollowScript.hpp"
#include "car/CarControllTest.hpp"
#include "collection/CollectPanel.hpp"
#include "track/TrackHooks.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "settings/SettingPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/ShowFPS.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

namespace {
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}
// Each analytics call in this class is behind this test, so clicks made before the environment is
// ready are not recorded.
bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }
constexpr auto kFlush = QIVAnalytics::EventType::logEventThenFlush;

// Tells whether a panel's content is on screen. The panel object itself stays active while hidden,
// so its own flag would not answer that.
bool Child0Shown(GameObject* panel) {
  return panel && panel->transform()->childCount() > 0 &&
         panel->transform()->GetChild(0)->gameObject()->activeInHierarchy();
}
}  // namespace

void StartPanel::Awake() {
  Screen::Awake();
  // Both names must match the onupdate and oncomplete strings of the tweens below. With a mismatch
  // the fade would not be applied, or the content would stay on after a close.
  RegisterMessage("PanelEffectUpdate", [this](const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) PanelEffectUpdate(*f);
  });
  RegisterMessage("PanelCloseEffectEnd", [this](const std::any&) { PanelCloseEffectEnd(); });
}

void StartPanel::Start() {
  // Menus are found by object name. One that is missing now is looked up again in BackFromMenus.
  return_SettingPanel = GameObject::Find("SettingPanel");
  return_CollectPanel = GameObject::Find("CollectPanel");
  return_AchievementPanel = GameObject::Find("AchievementPanel");
  return_CheckPointPanel = GameObject::Find("CheckPointPanel");
  btn_startGame = Part<ui::Button>("SetActive/BottomButton/StartGameButton");
  btn_collect = Part<ui::Button>("SetActive/BottomButton/CollectButton");
  btn_setting = Part<ui::Button>("SetActive/TopImg/SettingButton");
  btn_rank = Part<ui::Button>("SetActive/TopImg/RankButton");
  btn_achievement = Part<ui::Button>("SetActive/BottomButton/AchievementButton");
  btn_gift = Part<ui::Button>("SetActive/BottomButton/GiftButton");
  btn_gameType = Part<ui::Button>("SetActive/BottomButton/GameTypeButton");
  bestScore_Text = Part<ui::Text>("SetActive/TopImg/BestScoreText");
  endlessImg = PartObject("SetActive/BottomButton/GameTypeButton/EndlessImg");
  levelImg = PartObject("SetActive/BottomButton/GameTypeButton/LevelImg");
  topImg_Obj = PartObject("SetActive/TopImg");
  bottomBtn_Obj = PartObject("SetActive/BottomButton");
  blackImg_Obj = PartObject("SetActive/BlackImg");
  QuitGameBoard_Obj = PartObject("SetActive/QuitGameBoard");
  quitGameBoard_Yes_Btn = Part<ui::Button>("SetActive/QuitGameBoard/BG/YesButton");
  quitGameBoard_No_Btn = Part<ui::Button>("SetActive/QuitGameBoard/BG/NoButton");
  logo = Part<ui::Image>("SetActive/Logo");
  logoText = Part<ui::Text>("SetActive/Logo/Text");
  startImg = Part<ui::Image>("SetActive/StartImg");
  startImg2 = Part<ui::Image>("SetActive/StartImg2");
  tips_Obj = PartObject("SetActive/BottomButton/AchievementButton/Tips");

  // A button missing from the scene is skipped, and the others still get their handlers.
  auto wire = [](const Ref<ui::Button>& b, auto handler) {
    if (ui::Button* button = b.Get()) button->onClick.AddListener(handler);
  };
  wire(btn_startGame, [this] { OnStartGameBtnClick(); });
  wire(btn_collect, [this] { OnCollectBtnClick(); });
  wire(btn_setting, [this] { OnSettingBtnClick(); });
  wire(btn_rank, [this] { OnRankBtnClick(); });
  wire(btn_achievement, [this] { OnAchievementBtnClick(); });
  wire(btn_gift, [this] { OnGiftBtnClick(); });
  wire(btn_gameType, [this] { OnGameTypeBtnClick(); });
  wire(quitGameBoard_Yes_Btn, [this] { OnQuitGameYesBtnClick(); });
  wire(quitGameBoard_No_Btn, [this] { OnQuitGameNoBtnClick(); });
  // Comes after the lookups and the wiring, because showing the screen works through the
  // references found above.
  OnSetStartPanelActive(true);
  OnSetQuitGameBoardActive(false);
  OnChangeGameTypeText();
}

void StartPanel::Update() {
  // Fed before the key test, so the timers also advance on frames without a key press.
  firstTimePlayGameTime.SetTimer(Time::deltaTime);
  thisRoundGameTime.SetTimer(Time::deltaTime);
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // Tested before BackFromMenus, which may show the home screen again. In the other order a single
  // press could close a menu and open the quit board as well.
  if (Child0Shown(gameObject())) OnSetQuitGameBoardActive(true);
  BackFromMenus();
}

void StartPanel::BackFromMenus() {
  // Each menu screen closes itself through its own show/hide operation; a menu whose screen is
  // not in the game has no object (or nothing under it) and is never on screen.
  // Menus may come into the scene after the home screen.
  if (!return_SettingPanel) return_SettingPanel = GameObject::Find("SettingPanel");
  if (!return_CollectPanel) return_CollectPanel = GameObject::Find("CollectPanel");
  if (!return_AchievementPanel) return_AchievementPanel = GameObject::Find("AchievementPanel");
  // Each row pairs a menu with the message that hides it when sent with false.
  const std::pair<const Ref<GameObject>*, const char*> menus[] = {
      {&return_SettingPanel, "OnSetSettingPanelActive"},
      {&return_CollectPanel, "OnSetCollectPanelActive"},
      {&return_AchievementPanel, "OnSetAchievementPanelActive"},
  };
  for (const auto& [menu, close] : menus) {
    GameObject* panel = menu->Get();
    if (!panel) continue;
    if (!Child0Shown(panel)) continue;
    panel->SendMessage(close, false);
    OnSetStartPanelActive(true);
  }
  // The level list closes on back only while its close button is usable (not while a level it
  // started is being laid).
  if (!return_CheckPointPanel) return_CheckPointPanel = GameObject::Find("CheckPointPanel");
  if (GameObject* panel = return_CheckPointPanel.Get(); panel && Child0Shown(panel))
    if (CheckPointPanel* list = CheckPointPanel::Instance(); list && list->GetCloseBtnState()) {
      list->OnSetCheckPointPanelActive(false);
      OnSetStartPanelActive(true);
    }
}

// Asks whether the start button can be pressed, not merely seen. After a start press the button is
// locked, so this is false even while the screen is still sliding out.
bool StartPanel::IsShown() const {
  const ui::Button* b = btn_startGame.Get();
  return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

void StartPanel::OnSetStartPanelActive(bool active) {
  if (!active) {
    // The black image goes at once, ahead of the 0.3 s slide.
    if (GameObject* o = blackImg_Obj.Get()) o->SetActive(false);
    PanelCloseEffect();
    return;
  }
  SetContentActive(true);
  if (GameObject* o = blackImg_Obj.Get()) o->SetActive(true);
  // Undoes the lock set by OnStartGameBtnClick; without this a second run could not be started.
  if (ui::Button* b = btn_startGame.Get()) b->interactable = true;
  PanelShowEffect();
  Place();
  OnChangeGameTypeText();
  // Read again on each show, since a run may have raised the best score in the meantime.
  OnChangeBestScoreText();
  if (CameraFollowScript* cam = CameraFollowScript::Instance()) cam->ResetCameraView();
  CarEffectClose();
  if (TrackEffect* fx = TrackEffect::Instance()) fx->OnChangeTrackColor(0);
  if (Ready()) QIVAnalytics::Click("00001 UI Home Show", kFlush);
  Debug::Log("打点00001显示首页");
}

// The bars return to local y 0 from the 2000 and -2000 where a close left them, while the value
// tween fades the logo and start images in.
void StartPanel::PanelShowEffect() {
  for (GameObject* o : {topImg_Obj.Get(), bottomBtn_Obj.Get()})
    if (o) Tween::MoveTo(o, Tween::Args("y", 0.0f, "islocal", true, "time", 0.3f, "easeType", "linear"));
  Tween::ValueTo(gameObject(), Tween::Args("from", 0.0f, "to", 1.0f, "time", 0.3f, "easeType", "linear", "onupdate",
                                           "PanelEffectUpdate"));
}

void StartPanel::PanelCloseEffect() {
  if (GameObject* o = topImg_Obj.Get())
    Tween::MoveTo(o, Tween::Args("y", 2000.0f, "islocal", true, "time", 0.3f, "easeType", "linear"));
  // Only the bottom bar's tween carries the completion message. It runs on the bar, so
  // oncompletetarget sends the message to the panel, where the handler is registered. Without a
  // bar nothing would signal the end, hence the direct call.
  if (GameObject* o = bottomBtn_Obj.Get())
    Tween::MoveTo(o, Tween::Args("y", -2000.0f, "islocal", true, "time", 0.3f, "easeType", "linear", "oncomplete",
                                 "PanelCloseEffectEnd", "oncompletetarget", gameObject()));
  else
    PanelCloseEffectEnd();
  // Lasts as long as the slide. PanelCloseEffectEnd stops the tweens on this object, so a longer
  // fade would be cut short.
  Tween::ValueTo(gameObject(), Tween::Args("from", 1.0f, "to", 0.0f, "time", 0.3f, "easeType", "linear", "onupdate",
                                           "PanelEffectUpdate"));
}

// The value is the alpha, from 0 to 1. The images are set to white with that alpha, so a tint
// given to them elsewhere would be lost here.
void StartPanel::PanelEffectUpdate(float value) {
  for (ui::Image* img : {logo.Get(), startImg.Get(), startImg2.Get()})
    if (img) img->color = Color(1.0f, 1.0f, 1.0f, value);
  if (ui::Text* t = logoText.Get()) t->fadeAlpha = value;  // the title fades with its plate
}

void StartPanel::PanelCloseEffectEnd() {
  Tween::Stop(gameObject());
  SetContentActive(false);
  Debug::Log("关闭kaishi页面");
}

void StartPanel::OnChangeBestScoreText() {
  if (ui::Text* t = bestScore_Text.Get()) t->text = std::to_string(PlayerPrefs::GetInt(PrefsTags::bestScore));
}

// One of the two mode pictures is on at a time, decided by gameType alone, so this has to follow a
// change of mode.
void StartPanel::OnChangeGameTypeText() {
  const bool endless = Global::Instance()->gameType == Global::GameType::EndlessMode;
  if (GameObject* o = endlessImg.Get()) o->SetActive(endless);
  if (GameObject* o = levelImg.Get()) o->SetActive(!endless);
}

void StartPanel::OnSetQuitGameBoardActive(bool active) {
  if (GameObject* o = QuitGameBoard_Obj.Get()) o->SetActive(active);
}

void StartPanel::OnSetAchievementTipsActive(bool active) {
  if (GameObject* o = tips_Obj.Get()) o->SetActive(active);
}

// Stops the particle systems directly under the car's second child; deeper ones are not visited. A
// car with fewer than two children has no such node and is left alone.
void StartPanel::CarEffectClose() {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  if (!car || car->transform()->childCount() < 2) return;
  Transform* fx = car->transform()->GetChild(1);
  for (int i = 0; i < fx->childCount(); ++i)
    if (auto* p = fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) p->Stop();
}

void StartPanel::OnGameTypeBtnClick() {
  Sound(SoundName::changeGameType_Btn);
  Global* g = Global::Instance();
  // Flips between the two modes. The choice matters at the next start press, which reads gameType.
  g->gameType = g->gameType == Global::GameType::EndlessMode ? Global::GameType::CheckPointModel
                                                             : Global::GameType::EndlessMode;
  OnChangeGameTypeText();
  if (Ready()) QIVAnalytics::Click("00022 BtnClick Eedless_Levels", kFlush);
}

void StartPanel::OnCollectBtnClick() {
  Sound(SoundName::collectPanel_Btn);
  OnSetStartPanelActive(false);
  if (CollectPanel* c = CollectPanel::Instance()) c->OnSetCollectPanelActive(true);
}

void StartPanel::OnSettingBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("normal44");
  // The home screen is hidden only when there is a settings screen to replace it, so the player is
  // not left without either.
  if (SettingPanel* settings = SettingPanel::Instance()) {
    OnSetStartPanelActive(false);
    settings->OnSetSettingPanelActive(true);
  } else {
    Debug::LogWarning("StartPanel: no settings screen in the scene");
  }
}

void StartPanel::OnRankBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("normal42");
  if (GooglePlaySetting* board = GooglePlaySetting::Instance())
    board->ShowLeaderBoard(0);
  else
    Debug::LogWarning("StartPanel: no game-services client in the scene for the leaderboard");
  if (Ready()) QIVAnalytics::Click("00023 BtnClick Home Ranking", kFlush);
}

void StartPanel::OnAchievementBtnClick() {
  Sound(SoundName::normal_Btn);
  Debug::Log("normal43");
  AchievementPanel* achievements = AchievementPanel::Instance();
  // Returning here keeps the home screen up when there is no list to show.
  if (!achievements) {
    Debug::LogWarning("StartPanel: no achievement list in the scene");
    return;
  }
  achievements->OnSetAchievementPanelActive(true);
  OnSetStartPanelActive(false);
}

void StartPanel::OnGiftBtnClick() {}

void StartPanel::OnQuitGameYesBtnClick() { Application::Quit(); }

void StartPanel::OnQuitGameNoBtnClick() { OnSetQuitGameBoardActive(false); }

void StartPanel::OnStartGameBtnClick() {
  Global* g = Global::Instance();
  // IsStartGame turns true only at the end of RunningPanel's countdown. During those 3.5 s it is
  // the button lock below that keeps a second press out.
  if (!g->CanStartGame || g->IsStartGame) return;
  Sound(SoundName::startGame_Btn);
  if (ui::Button* b = btn_startGame.Get()) b->interactable = false;  // until the home screen is shown again
  // In endless mode, RunningPanel::CountDown clears this again when the run starts.
  g->IsChangeCameraView = true;
  Sound(SoundName::LoopStart);
  if (AudioManager* a = AudioManager::Instance()) a->StopBGMusic();
  if (CarControllTest* car = CarControllTest::Instance()) car->leavingSkidTrail = false;
  // The run timer and the frame count begin together at the press, so both include the countdown.
  thisRoundGameTime.StartTimer(0);
  if (ShowFPS* fps = ShowFPS::Instance()) fps->StartCountFps();
  if (g->gameType == Global::GameType::EndlessMode) {
    // Timed only until the first endless result, where SettlementPanel sets the flag to 1 and
    // stops this timer.
    if (PlayerPrefs::GetInt(PrefsTags::isFirstTimeStartGame) == 0) firstTimePlayGameTime.StartTimer(0);
    OnSetStartPanelActive(false);
    RunningPanel* running = RunningPanel::Instance();
    if (running) running->OnSetRunningPanelActive(true);
    // The panel was opened while Global still held the old values, so its texts are refreshed
    // below, after the reset. With Combo at 0, ChangeComboText returns without a pop-up.
    g->Score = 0;
    g->Combo = 0;
    if (running) {
      running->ChangeScoreText();
      running->ChangeComboText();
    }
    // SettlementPanel saves this maximum as an achievement value, so a leftover would be credited
    // to the new run.
    g->CurMaxCombo = 0;
    // The old track is removed and the curve count cleared before spawning begins, so the new
    // track starts its count from 0.
    TrackHooks::Get().TrackDestoryMethod(2);
    g->EndlessPassCurveNum = 0;
    TrackHooks::Get().StartTrackSpawnMethod();
    if (Ready()) QIVAnalytics::Click("00008 Eenless Start Times", kFlush);
    return;
  }
  // Level mode clears the same counters but spawns no track here.
  g->Score = 0;
  g->Combo = 0;
  if (CheckPointRunningPanel* r = CheckPointRunningPanel::Instance()) r->ChangeComboText();
  g->CurMaxCombo = 0;
  OpenLevelList();
}

// Level play starts from the level list: a tile there starts the level.
void StartPanel::OpenLevelList() {
  OnSetStartPanelActive(false);
  if (CheckPointPanel* list = CheckPointPanel::Instance()) list->OnSetCheckPointPanelActive(true);
}

engine::ui::Button* StartPanel::startButton() const { return btn_startGame.Get(); }
