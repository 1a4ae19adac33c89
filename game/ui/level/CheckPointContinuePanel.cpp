/*
 * Offers the player a way back into a level after a crash, with a countdown to decide in. Opening
 * it shows how much of the track was covered and starts a coroutine that runs the countdown.
 * Continuing hands control back to the car, while refusing or letting the time run out marks the
 * level as not passed and opens the settlement panel. Both answers set a flag that Update reads,
 * so an expired countdown does not answer again.
 */
#include <cmath>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

void CheckPointContinuePanel::Start() {
  finishProgressImg = Part<ui::Image>("SetActive/Progress/Image");
  progressText = Part<ui::Text>("SetActive/Progress/Text");
  countDown.Find(*this, [this] { OnContinueBtnClick(); }, [this] { OnNoThanksBtnClick(); });
  OnSetContinuePanelActive(false);
}

void CheckPointContinuePanel::OnSetContinuePanelActive(bool active) {
  // Read before isOpen is overwritten: a panel that was open folds away, one already closed is
  // hidden at once with no animation.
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

void CheckPointContinuePanel::OnClosed() { countDown.StopAnimation(); }

void CheckPointContinuePanel::OnChangeProgressValue() {
  Global* g = Global::Instance();
  const double x = g->CurLevelTrackNums > 0
                       ? static_cast<double>(g->CurLevelHadPassTrackNums) / static_cast<double>(g->CurLevelTrackNums)
                       : 0.0;
  // A crash on a level's last piece still leaves the end unreached.
  float fill = 0.9f;
  std::string text = "90%";
  // Equal counts divide to exactly 1.0, so the exact comparison holds. 3 of 8 pieces gives a fill
  // of 0.375 and "38%", while 8 of 8 keeps the 90% set above. A level with no pieces shows 0%.
  if (x != 1.0) {
    text = std::to_string(std::llround(x * 100.0)) + "%";  // halves round away from zero
    fill = static_cast<float>(x);
  }
  if (ui::Image* img = finishProgressImg.Get()) img->fillAmount = fill;
  if (ui::Text* t = progressText.Get()) t->text = text;
}

Routine CheckPointContinuePanel::CountDownEffect() {
  countDown.Reset();
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::countDown_ContinuePanel);
  countDown.Run();
  // The refusal is held back for two seconds after the countdown starts.
  co_await WaitForSeconds(2.0f);
  countDown.ShowNoThanks();
}

void CheckPointContinuePanel::Update() {
  if (!countDown.Tick(Time::deltaTime)) return;
  Debug::Log(std::to_string(countDown.Elapsed()));
  Debug::Log("关卡倒计时完毕");
  // Running out of time counts as a refusal, unless the player has already answered either way.
  if (!Global::Instance()->IsContinue && !countDown.isNoThanksBtnClik) OnNoThanksBtnClick();
}

void CheckPointContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal2");
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global* g = Global::Instance();
  g->IsStartGame = true;
  // Tells Update that the offer was taken.
  g->IsContinue = true;
  OnSetContinuePanelActive(false);
  countDown.Stop();
}

void CheckPointContinuePanel::OnNoThanksBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) {
    a->PlaySound(SoundName::normal_Btn);
    a->StopSound(SoundName::countDown_ContinuePanel);
  }
  Debug::Log("normal3");
  Global::Instance()->IsPassLevel = false;
  // Set before the settlement panel opens, so that Update cannot refuse a second time.
  countDown.isNoThanksBtnClik = true;
  countDown.Stop();
  OnSetContinuePanelActive(false);
  if (CheckPointSettlementPanel* s = CheckPointSettlementPanel::Instance()) s->OnSetCheckPointSettlementPanelActive(true);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_Game, SoundName::BGM_UI);
}

engine::ui::Button* CheckPointContinuePanel::continueButton() const { return countDown.continueButton(); }
engine::ui::Button* CheckPointContinuePanel::noThanksButton() const { return countDown.noThanksButton(); }
