#include "ui/endless/ContinuePanel.hpp"

#include <algorithm>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"

using namespace engine;

namespace {

constexpr int kOfferSeconds = 10;
}  // namespace

void ContinuePanel::Start() {
  scoreText = Part<ui::Text>("SetActive/ScoreText");
  bestScoreText = Part<ui::Text>("SetActive/BestScoreBG/Text");
  continueBtn = ListenButton("SetActive/ContinueButton", [this] { OnContinueBtnClick(); });
  noThanksBtn = ListenButton("SetActive/NoThanksButton", [this] { OnNoThanksBtnClick(); });
  countDownBG = Part<ui::Image>("SetActive/ContinueButton/CountDownBG");
  countDownAnimation = Part<ui::Animation>("SetActive/ContinueButton/CountDownBG");
  secondsText = Part<ui::Text>("SetActive/ContinueButton/CountDownBG/SecondsText");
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
  if (ui::Animation* a = countDownAnimation.Get()) a->Stop();
}

void ContinuePanel::ChangeScore() {
  const int score = Global::Instance()->Score;
  scoreShown = score;
  if (PlayerPrefs::GetInt(PrefsTags::bestScore) < score) PlayerPrefs::SetInt(PrefsTags::bestScore, score);
  bestScoreShown = PlayerPrefs::GetInt(PrefsTags::bestScore);
  if (ui::Text* t = scoreText.Get()) t->text = std::to_string(scoreShown);
  if (ui::Text* t = bestScoreText.Get()) t->text = std::to_string(bestScoreShown);
}

Routine ContinuePanel::CountDownEffect() {
  startCountDown = false;
  isNoThanksBtnClik = false;
  noThanksShown = false;
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(false);
  Global::Instance()->IsContinue = false;
  if (ui::Image* ring = countDownBG.Get()) ring->fillAmount = 1.0f;
  if (ui::Text* t = secondsText.Get()) t->text = std::to_string(kOfferSeconds);
  countDown_timer.StopTimer();
  countDown_timer.StartTimer(0);
  countDown_timer.StopTimer();
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  co_await WaitForSeconds(0.5f);
  countDown_timer.StartTimer(0);
  if (ui::Animation* a = countDownAnimation.Get()) a->Play("CountDownAnimation");
  co_await WaitForSeconds(2.0f);
  noThanksShown = true;
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(true);
}

void ContinuePanel::Update() {
  countDown_timer.SetTimer(Time::deltaTime);
  if (countDown_timer.IsRunning())
    if (ui::Text* t = secondsText.Get()) t->text = std::to_string(std::max(0, kOfferSeconds - countDown_timer.GetTime()));
  if (countDown_timer.GetTime() >= kOfferSeconds && !startCountDown) {
    const std::string secs = std::to_string(countDown_timer.GetTime());
    Debug::Log(secs);
    Debug::Log("当前倒计时时间：" + secs);
    Debug::Log("倒计时完毕aaaaaaaaaaaaaaaaa");
    if (!Global::Instance()->IsContinue && !isNoThanksBtnClik) OnNoThanksBtnClick();
    countDown_timer.StopTimer();
    startCountDown = true;
  }
}

void ContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global::Instance()->IsContinue = true;
  OnSetContinuePanelActive(false);
  countDown_timer.StopTimer();
  if (RunningPanel* r = RunningPanel::Instance()) r->OnSetRunningPanelActive(true);
}

void ContinuePanel::OnNoThanksBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->StopSound(SoundName::normal_Btn);
  Debug::Log("normal26");
  isNoThanksBtnClik = true;
  countDown_timer.StopTimer();
  OnSetContinuePanelActive(false);
  if (SettlementPanel* s = SettlementPanel::Instance()) s->OnSetSettlementPanelActive(true);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
}

engine::ui::Button* ContinuePanel::continueButton() const { return continueBtn.Get(); }

engine::ui::Button* ContinuePanel::noThanksButton() const { return noThanksBtn.Get(); }
