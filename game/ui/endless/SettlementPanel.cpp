/*
 * Presents the result of an endless run and writes it to the saved records. Opening folds the
 * panel in, starts the blinking text, asks for the selected car in front of the result camera,
 * then fills the texts while updating achievements, analytics and the leaderboard. It also raises
 * the stop flag of ShowFPS, which answers from its own Update by calling
 * DaDianFPSAndGameTimeMethod with the frame rate ready in Global. Restarting clears the track and
 * returns to StartPanel.
 */
#include "ui/endless/SettlementPanel.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "track/TrackHooks.hpp"
#include "collection/CollectPanel.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/ShowFPS.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {

// Raises a stored value and never lowers it: with 12 stored, 9 is ignored and 15 is written.
void KeepMax(const char* key, int value) {
  if (PlayerPrefs::GetInt(key) < value) PlayerPrefs::SetInt(key, value);
}

// Asked before each analytics call here, so events are dropped while the environment is not ready.
bool Ready() { return QIVADHelper::Instance()->IsEnvReady(); }
constexpr auto kFlush = QIVAnalytics::EventType::logEventThenFlush;
}  // namespace

void SettlementPanel::Awake() {
  Screen::Awake();
  // The blink tween reaches TryTextUpdate through this name, so it must match the onupdate string
  // in SettlementEffectShow. A value that is not a float is ignored.
  RegisterMessage("TryTextUpdate", [this](const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) TryTextUpdate(*f);
  });
}

void SettlementPanel::Load(const nlohmann::json& entry, PrefabContext& context) {
  GameObject* o = nullptr;
  if (context.ReadObject(entry, "settlementCamera", o)) settlementCamera = o;
}

void SettlementPanel::Start() {
  // The result camera stands in the scene beside the screens, found by its tag.
  if (!settlementCamera) settlementCamera = GameObject::FindWithTag("SettlementCamera");
  restartGameBtn = ListenButton("SetActive/RestartGameButton", [this] { RestartGameMethod(); });
  addDiamond_Btn = ListenButton("SetActive/WatchAdvAddDiamondButton", [this] { AddDiamondBtnClick(); });
  scoreText = Part<ui::Text>("SetActive/ScoreText");
  bestScoreText = Part<ui::Text>("SetActive/BestScoreBG/Text");
  comboText = Part<ui::Text>("SetActive/ComboBG/Text");
  pleaseTry_Text = Part<ui::Text>("SetActive/WordText");
  // Closing comes last because it also switches the result camera off, which needs the lookup
  // above to have run.
  OnSetSettlementPanelActive(false);
}

void SettlementPanel::OnSetSettlementPanelActive(bool active) {
  isOpen = active;
  if (GameObject* cam = settlementCamera.Get()) cam->SetActive(active);
  if (!active) {
    FoldClose();
    return;
  }
  FoldShow();
  SettlementEffectShow();
  // The car is shown in front of the result camera; without one it would be left in the world.
  if (settlementCamera)
    if (CollectPanel* c = CollectPanel::Instance()) c->OnSpawnSelectCarInSettlementCamera();
  if (AudioManager* a = AudioManager::Instance()) {
    a->PlaySound(SoundName::settlementPanel_Win);
    a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
  }
  ChangeComboText();
  ChangeSocreText();
}

void SettlementPanel::OnClosed() {
  Tween::Stop(gameObject());  // ends the blinking
}

// Alpha goes from 1 to 0 and back, one second each way, until OnClosed stops the tween.
void SettlementPanel::SettlementEffectShow() {
  Tween::ValueTo(gameObject(), Tween::Args("from", 1.0f, "to", 0.0f, "time", 1.0f, "easeType", "linear", "loopType",
                                           "pingPong", "onupdate", "TryTextUpdate"));
}

void SettlementPanel::TryTextUpdate(float value) {
  if (ui::Text* t = pleaseTry_Text.Get()) t->color.a = value;
}

void SettlementPanel::ChangeComboText() {
  const int combo = Global::Instance()->CurMaxCombo;
  comboShown = combo;
  if (ui::Text* t = comboText.Get()) t->text = std::to_string(combo);
  // Integer division drops the remainder: a best combo of 8 is stored as 2, and a combo of 2 as 0.
  KeepMax(PrefsTags::achievement_feverMode, combo / 3);
  KeepMax(PrefsTags::achievement_consecutivePerfectTurns, combo);
}

// Besides filling the texts this stores records and sends analytics, so a second call for the same
// run would report it twice.
void SettlementPanel::ChangeSocreText() {
  Global* g = Global::Instance();
  const int score = g->Score;
  StartPanel* home = StartPanel::Instance();
  if (ShowFPS* fps = ShowFPS::Instance()) fps->isStopCountFps = true;
  if (Ready()) QIVAnalytics::ClickRecordInt("00010 Eenless GameOver Times", score, kFlush);
  scoreShown = score;
  bestScoreShown = PlayerPrefs::GetInt(PrefsTags::bestScore);
  if (ui::Text* t = scoreText.Get()) t->text = std::to_string(scoreShown);
  if (ui::Text* t = bestScoreText.Get()) t->text = std::to_string(bestScoreShown);
  // Overwritten each time instead of kept as a maximum, so this key holds the score of the latest
  // run.
  PlayerPrefs::SetInt(PrefsTags::achievement_exactilyScore, score);
  KeepMax(PrefsTags::achievement_scoreInSingleRound, score);
  if (g->ScoreWithoutPrefectTurns > 0) KeepMax(PrefsTags::achievement_scoreWithoutPerfectTurns, g->ScoreWithoutPrefectTurns);
  KeepMax(PrefsTags::bestScore, score);
  // The board gets the score of this run, not the stored best, and only with a connection and a
  // client present.
  if (g->NetConnect) {
    if (GooglePlaySetting* board = GooglePlaySetting::Instance()) board->UpdateLeaderBoard(0, score);
  }
  // The flag stays 0 until the first endless result, so this block runs once for a set of saved
  // values. StartPanel starts the first-game timer under the same test.
  if (PlayerPrefs::GetInt(PrefsTags::isFirstTimeStartGame) == 0) {
    // Read before the timer is stopped below; without a home screen the time is reported as 0.
    const int secs = home ? home->firstTimePlayGameTime.GetTime() : 0;
    if (Ready()) QIVAnalytics::ClickRecordInt("00012 First Eenless  GameOver Score", score, kFlush);
    Debug::Log("第一次游戏得分00012：" + std::to_string(secs));
    if (Ready()) QIVAnalytics::ClickRecordInt("00013 First Eenless  GameOver Time", secs, kFlush);
    Debug::Log("第一次游戏时长00013：" + std::to_string(secs));
    PlayerPrefs::SetInt(PrefsTags::isFirstTimeStartGame, 1);
    if (home) home->firstTimePlayGameTime.StopTimer();
  }
  if (Ready()) QIVAnalytics::ClickRecordInt("00012 First Eenless  GameOver Score", score, kFlush);
  if (home) home->thisRoundGameTime.StopTimer();
}

// ShowFPS calls this after storing ThisRoundFPS; an earlier call would pair this run's time with
// the previous frame rate.
void SettlementPanel::DaDianFPSAndGameTimeMethod() {
  StartPanel* home = StartPanel::Instance();
  const int secs = home ? home->thisRoundGameTime.GetTime() : 0;
  const int fps = Global::Instance()->ThisRoundFPS;
  if (Ready()) QIVAnalytics::ClickRecordInt("Fps per Game", fps, secs, kFlush);
  Debug::Log("00033打点FPS：" + std::to_string(fps) + "这局时长：" + std::to_string(secs));
}

void SettlementPanel::AddDiamondBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::clam_Btn);
  Debug::Log("normal40");
  // Saved before the counter is refreshed, because DiamondPanel reads the stored value back: 250
  // becomes 350 and then shows as 350. The reward is kept even when there is no DiamondPanel.
  PlayerPrefs::SetInt(PrefsTags::diamond, PlayerPrefs::GetInt(PrefsTags::diamond) + 100);
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    d->ChangeDiamondText();
    d->OnUIDiamondEffectShow();
  }
}

// Goes back to the home screen instead of starting a run directly; the next run begins with the
// start button there.
void SettlementPanel::RestartGameMethod() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal41");
  TrackHooks::Get().TrackDestoryMethod(2);
  if (CarControllTest* car = CarControllTest::Instance()) car->ResetCarPos();
  OnSetSettlementPanelActive(false);
  if (StartPanel* home = StartPanel::Instance())
    home->OnSetStartPanelActive(true);
  else
    Debug::LogWarning("SettlementPanel: no home screen in the scene to return to");
  // StartPanel clears both again when a run starts, so the new run does not depend on this path
  // having been taken.
  Global::Instance()->Combo = 0;
  Global::Instance()->Score = 0;
}

engine::ui::Button* SettlementPanel::restartButton() const { return restartGameBtn.Get(); }
