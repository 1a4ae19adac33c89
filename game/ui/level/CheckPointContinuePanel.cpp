#include <algorithm>
#include <cmath>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

namespace {
constexpr int kOfferSeconds = 10;

}  // namespace

void CheckPointContinuePanel::Start() {
  finishProgressImg = Part<ui::Image>("SetActive/Progress/Image");
  progressText = Part<ui::Text>("SetActive/Progress/Text");
  continueBtn = ListenButton("SetActive/ContinueButton", [this] { OnContinueBtnClick(); });
  noThanksBtn = ListenButton("SetActive/NoThanksButton", [this] { OnNoThanksBtnClick(); });
  countDownBG = Part<ui::Image>("SetActive/ContinueButton/CountDownBG");
  countDownAnimation = Part<ui::Animation>("SetActive/ContinueButton/CountDownBG");
  secondsText = Part<ui::Text>("SetActive/ContinueButton/CountDownBG/SecondsText");
  OnSetContinuePanelActive(false);
}

void CheckPointContinuePanel::OnSetContinuePanelActive(bool active) {
  const bool wasOpen = isOpen;
  isOpen = active;
  if (active) {
    FoldShow();
    OnChangeProgressValue();
    StartCoroutine(CountDownEffect());
  } else if (wasOpen) {
    FoldClose();
  } else {
    ShowNow(false);
  }
}

void CheckPointContinuePanel::OnClosed() {
  if (ui::Animation* a = countDownAnimation.Get()) a->Stop();
}

void CheckPointContinuePanel::OnChangeProgressValue() {
  Global* g = Global::Instance();
  const double x = g->CurLevelTrackNums > 0
                       ? static_cast<double>(g->CurLevelHadPassTrackNums) / static_cast<double>(g->CurLevelTrackNums)
                       : 0.0;
  // A crash on a level's last piece still leaves the end unreached.
  float fill = 0.9f;
  std::string text = "90%";
  if (x != 1.0) {
    text = std::to_string(std::llround(x * 100.0)) + "%";  // halves round away from zero
    fill = static_cast<float>(x);
  }
  if (ui::Image* img = finishProgressImg.Get()) img->fillAmount = fill;
  if (ui::Text* t = progressText.Get()) t->text = text;
}

Routine CheckPointContinuePanel::CountDownEffect() {
  startCountDown = false;
  isNoThanksBtnClik = false;
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(false);
  Global::Instance()->IsContinue = false;
  if (ui::Image* ring = countDownBG.Get()) ring->fillAmount = 1.0f;
  if (ui::Text* t = secondsText.Get()) t->text = std::to_string(kOfferSeconds);
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  countDown_timer.StartTimer(0);
  if (ui::Animation* a = countDownAnimation.Get()) a->Play("CountDownAnimation");
  co_await WaitForSeconds(2.0f);
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(true);
}

void CheckPointContinuePanel::Update() {
  countDown_timer.SetTimer(Time::deltaTime);
  if (countDown_timer.IsRunning())
    if (ui::Text* t = secondsText.Get()) t->text = std::to_string(std::max(0, kOfferSeconds - countDown_timer.GetTime()));
  if (countDown_timer.GetTime() >= kOfferSeconds && !startCountDown) {
    Debug::Log(std::to_string(countDown_timer.GetTime()));
    Debug::Log("关卡倒计时完毕");
    if (!Global::Instance()->IsContinue && !isNoThanksBtnClik) OnNoThanksBtnClick();
    countDown_timer.StopTimer();
    startCountDown = true;
  }
}

void CheckPointContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal2");
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global* g = Global::Instance();
  g->IsStartGame = true;
  g->IsContinue = true;
  OnSetContinuePanelActive(false);
  countDown_timer.StopTimer();
}

void CheckPointContinuePanel::OnNoThanksBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) {
    a->PlaySound(SoundName::normal_Btn);
    a->StopSound(SoundName::countDown_ContinuePanel);
  }
  Debug::Log("normal3");
  Global::Instance()->IsPassLevel = false;
  isNoThanksBtnClik = true;
  countDown_timer.StopTimer();
  OnSetContinuePanelActive(false);
  if (CheckPointSettlementPanel* s = CheckPointSettlementPanel::Instance()) s->OnSetCheckPointSettlementPanelActive(true);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
}

engine::ui::Button* CheckPointContinuePanel::continueButton() const { return continueBtn.Get(); }
engine::ui::Button* CheckPointContinuePanel::noThanksButton() const { return noThanksBtn.Get(); }
