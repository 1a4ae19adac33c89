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
  continueBtn_ = screen.ListenButton("SetActive/ContinueButton", std::move(onContinue));
  noThanksBtn_ = screen.ListenButton("SetActive/NoThanksButton", std::move(onNoThanks));
  ring_ = screen.Part<ui::Image>("SetActive/ContinueButton/CountDownBG");
  animation_ = screen.Part<ui::Animation>("SetActive/ContinueButton/CountDownBG");
  secondsText_ = screen.Part<ui::Text>("SetActive/ContinueButton/CountDownBG/SecondsText");
}

void ReviveCountdown::Reset() {
  ranOut_ = false;
  isNoThanksBtnClik = false;
  if (ui::Button* b = noThanksBtn_.Get()) b->gameObject()->SetActive(false);
  Global::Instance()->IsContinue = false;
  if (ui::Image* ring = ring_.Get()) ring->fillAmount = 1.0f;
  if (ui::Text* t = secondsText_.Get()) t->text = std::to_string(kOfferSeconds);
  timer_.StopTimer();
  timer_.StartTimer(0);
  timer_.StopTimer();
}

void ReviveCountdown::Run() {
  timer_.StartTimer(0);
  if (ui::Animation* a = animation_.Get()) a->Play("CountDownAnimation");
}

bool ReviveCountdown::Tick(float deltaTime) {
  timer_.SetTimer(deltaTime);
  if (timer_.IsRunning())
    if (ui::Text* t = secondsText_.Get()) t->text = std::to_string(std::max(0, kOfferSeconds - timer_.GetTime()));
  if (timer_.GetTime() < kOfferSeconds || ranOut_) return false;
  timer_.StopTimer();
  ranOut_ = true;
  return true;
}

void ReviveCountdown::StopAnimation() {
  if (ui::Animation* a = animation_.Get()) a->Stop();
}

void ReviveCountdown::ShowNoThanks() {
  if (ui::Button* b = noThanksBtn_.Get()) b->gameObject()->SetActive(true);
}

ui::Button* ReviveCountdown::continueButton() const { return continueBtn_.Get(); }
ui::Button* ReviveCountdown::noThanksButton() const { return noThanksBtn_.Get(); }
