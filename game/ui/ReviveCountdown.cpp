/*
 * Runs the timed part of a revive offer for the screen that owns it. Find has to come first, since
 * it fills the references the other methods use; Reset then prepares an offer, Run starts the
 * clock, and the owner calls Tick with each frame's time until it answers true. A control that was
 * not found is skipped, so the clock still runs out without it.
 */
#include "ui/ReviveCountdown.hpp"

#include <algorithm>
#include <string>

#include "core/Global.hpp"
#include "engine/ui/Animation.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Screen.hpp"

using namespace engine;

void ReviveCountdown::Find(const ScreenBase& screen, std::function<void()> onContinue,
                           std::function<void()> onNoThanks) {
  continueBtn = screen.ListenButton("SetActive/ContinueButton", std::move(onContinue));
  noThanksBtn = screen.ListenButton("SetActive/NoThanksButton", std::move(onNoThanks));
  countDownBG = screen.Part<ui::Image>("SetActive/ContinueButton/CountDownBG");
  countDownAnimation = screen.Part<ui::Animation>("SetActive/ContinueButton/CountDownBG");
  secondsText = screen.Part<ui::Text>("SetActive/ContinueButton/CountDownBG/SecondsText");
}

void ReviveCountdown::Reset() {
  startCountDown = false;
  isNoThanksBtnClik = false;
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(false);
  Global::Instance()->IsContinue = false;
  if (ui::Image* ring = countDownBG.Get()) ring->fillAmount = 1.0f;
  if (ui::Text* t = secondsText.Get()) t->text = std::to_string(kOfferSeconds);
  // Started from 0 and stopped again, so the seconds of an earlier offer cannot show up in the
  // next Tick.
  countDown_timer.StopTimer();
  countDown_timer.StartTimer(0);
  countDown_timer.StopTimer();
}

void ReviveCountdown::Run() {
  countDown_timer.StartTimer(0);
  if (ui::Animation* a = countDownAnimation.Get()) a->Play("CountDownAnimation");
}

bool ReviveCountdown::Tick(float deltaTime) {
  countDown_timer.SetTimer(deltaTime);
  // With 3 whole seconds elapsed the ring shows 7; the clamp keeps a long frame that passes 10
  // from showing a negative number.
  if (countDown_timer.IsRunning())
    if (ui::Text* t = secondsText.Get()) t->text = std::to_string(std::max(0, kOfferSeconds - countDown_timer.GetTime()));
  // startCountDown lets the time-out through once: with the elapsed time still at the limit, later
  // frames would answer true again until Reset clears it.
  if (countDown_timer.GetTime() < kOfferSeconds || startCountDown) return false;
  countDown_timer.StopTimer();
  startCountDown = true;
  return true;
}

void ReviveCountdown::StopAnimation() {
  if (ui::Animation* a = countDownAnimation.Get()) a->Stop();
}

void ReviveCountdown::ShowNoThanks() {
  if (ui::Button* b = noThanksBtn.Get()) b->gameObject()->SetActive(true);
}

ui::Button* ReviveCountdown::continueButton() const { return continueBtn.Get(); }
ui::Button* ReviveCountdown::noThanksButton() const { return noThanksBtn.Get(); }
