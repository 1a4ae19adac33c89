#include "ui/endless/SettlementPanel.hpp"

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "car/CarTrackLink.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

using namespace engine;

namespace {
SettlementPanel* g_instance = nullptr;

void KeepMax(const char* key, int value) {
  if (PlayerPrefs::GetInt(key) < value) PlayerPrefs::SetInt(key, value);
}
}  // namespace

SettlementPanel* SettlementPanel::Instance() { return g_instance; }
void SettlementPanel::Awake() { g_instance = this; }
void SettlementPanel::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void SettlementPanel::OnSetSettlementPanelActive(bool active) {
  isOpen = active;
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
  if (!active) {
    transform()->SetLocalPosition(Vector3(9999.0f));
    return;
  }
  transform()->SetLocalPosition(Vector3(0.0f));
  if (AudioManager* a = AudioManager::Instance()) {
    a->PlaySound("10_结算成功-Stinger 14");
    a->OnMyStopBGM("Space Drop - Full Loop", [] {
      if (AudioManager* m = AudioManager::Instance()) m->OnMyPlayBGM("28_背景音loopDistant Creepy Wind (4)", nullptr);
    });
  }
  ChangeComboText();
  ChangeSocreText();
}

void SettlementPanel::ChangeComboText() {
  const int combo = Global::Instance()->CurMaxCombo;
  comboShown = combo;
  KeepMax(PrefsTags::achievement_feverMode, combo / 3);
  KeepMax(PrefsTags::achievement_consecutivePerfectTurns, combo);
}

void SettlementPanel::ChangeSocreText() {
  Global* g = Global::Instance();
  const int score = g->Score;
  const bool ready = QIVADHelper::Instance()->IsEnvReady();
  if (ready) QIVAnalytics::ClickRecordInt("00010 Eenless GameOver Times", score, QIVAnalytics::EventType::logEventThenFlush);
  scoreShown = score;
  bestScoreShown = PlayerPrefs::GetInt(PrefsTags::bestScore);
  PlayerPrefs::SetInt(PrefsTags::achievement_exactilyScore, score);
  KeepMax(PrefsTags::achievement_scoreInSingleRound, score);
  if (g->ScoreWithoutPrefectTurns > 0) KeepMax(PrefsTags::achievement_scoreWithoutPerfectTurns, g->ScoreWithoutPrefectTurns);
  KeepMax(PrefsTags::bestScore, score);
  if (PlayerPrefs::GetInt(PrefsTags::isFirstTimeStartGame) == 0) PlayerPrefs::SetInt(PrefsTags::isFirstTimeStartGame, 1);
}

void SettlementPanel::RestartGameMethod() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound("1_按键音_Button_4");
  Debug::Log("normal41");
  CarTrackLink::Get().TrackDestoryMethod(2);
  if (CarControllTest* car = CarControllTest::Instance()) car->ResetCarPos();
  OnSetSettlementPanelActive(false);
  if (onShowHome)
    onShowHome();
  else
    Debug::LogWarning("SettlementPanel: no home screen to return to yet");
  Global::Instance()->Combo = 0;
  Global::Instance()->Score = 0;
}
