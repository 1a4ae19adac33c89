/*
 * Offers to go on with a run and turns the answer into the next screen. Opening folds the panel
 * in, records the score and starts a coroutine that sets the countdown going, while Update ticks
 * it every frame. Continuing hands over to RunningPanel; declining hands over to SettlementPanel.
 */
#include "ui/endless/ContinuePanel.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/Text.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"

using namespace engine;

void ContinuePanel::Start() {
  scoreText = Part<ui::Text>("SetActive/ScoreText");
  bestScoreText = Part<ui::Text>("SetActive/BestScoreBG/Text");
  countDown.Find(*this, [this] { OnContinueBtnClick(); }, [this] { OnNoThanksBtnClick(); });
  OnSetContinuePanelActive(false);
}

void ContinuePanel::OnSetContinuePanelActive(bool active) {
  SetContentActive(active);
  isOpen = active;
  if (active) {
    FoldShow();
    ChangeScore();
    StartCoroutine(CountDownEffect());
  } else {
    FoldClose();
  }
}

void ContinuePanel::StopAllEffect() {
  Tween::Stop(gameObject());
  countDown.StopAnimation();
}

// The stored best is raised before it is read back, so a record run shows its own score as best:
// with 50 stored and a score of 80, both texts show 80.
void ContinuePanel::ChangeScore() {
  const int score = Global::Instance()->Score;
  scoreShown = score;
  if (PlayerPrefs::GetInt(PrefsTags::bestScore) < score) PlayerPrefs::SetInt(PrefsTags::bestScore, score);
  bestScoreShown = PlayerPrefs::GetInt(PrefsTags::bestScore);
  if (ui::Text* t = scoreText.Get()) t->text = std::to_string(scoreShown);
  if (ui::Text* t = bestScoreText.Get()) t->text = std::to_string(bestScoreShown);
}

// The countdown runs from 0.5 s after opening, and the decline choice follows at 2.5 s.
Routine ContinuePanel::CountDownEffect() {
  noThanksShown = false;
  countDown.Reset();
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  co_await WaitForSeconds(0.5f);
  countDown.Run();
  co_await WaitForSeconds(2.0f);
  noThanksShown = true;
  countDown.ShowNoThanks();
}

void ContinuePanel::Update() {
  if (!countDown.Tick(Time::deltaTime)) return;
  const std::string secs = std::to_string(countDown.Elapsed());
  Debug::Log(secs);
  Debug::Log("当前倒计时时间：" + secs);
  Debug::Log("倒计时完毕aaaaaaaaaaaaaaaaa");
  // Declines for the player only while neither answer has been given.
  if (!Global::Instance()->IsContinue && !countDown.isNoThanksBtnClik) OnNoThanksBtnClick();
}

void ContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global::Instance()->IsContinue = true;
  OnSetContinuePanelActive(false);
  countDown.Stop();
  // Opening RunningPanel starts its 3-2-1 coroutine, so play resumes the same way as a fresh run
  // starts.
  if (RunningPanel* r = RunningPanel::Instance()) r->OnSetRunningPanelActive(true);
}

void ContinuePanel::OnNoThanksBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->StopSound(SoundName::normal_Btn);
  Debug::Log("normal26");
  // Set before closing, so Update cannot decline a second time.
  countDown.isNoThanksBtnClik = true;
  countDown.Stop();
  OnSetContinuePanelActive(false);
  if (SettlementPanel* s = SettlementPanel::Instance()) s->OnSetSettlementPanelActive(true);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
}

engine::ui::Button* ContinuePanel::continueButton() const { return countDown.continueButton(); }

engine::ui::Button* ContinuePanel::noThanksButton() const { return countDown.noThanksButton(); }
