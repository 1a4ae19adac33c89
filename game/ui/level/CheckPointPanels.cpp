/*
 * Switches the level-mode screens by setting isOpen and passing the same value to ShowNow, and
 * resumes a run from the revive offer.
 */
#include "ui/level/CheckPointPanels.hpp"

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "engine/core/Debug.hpp"

using namespace engine;

void CheckPointRunningPanel::OnSetCheckPointRunningPanelActive(bool active) {
  isOpen = active;
  ShowNow(active);
}
void CheckPointRunningPanel::ChangeComboText() { comboShown = Global::Instance()->Combo; }

void CheckPointContinuePanel::OnSetContinuePanelActive(bool active) {
  isOpen = active;
  ShowNow(active);
}

// Tells the car to continue, raises both run flags, then closes the offer. The flags are set even
// when there is no car instance.
void CheckPointContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  engine::Debug::Log("normal2");
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global* g = Global::Instance();
  g->IsStartGame = true;
  g->IsContinue = true;
  OnSetContinuePanelActive(false);
}

void CheckPointSettlementPanel::OnSetCheckPointSettlementPanelActive(bool active) {
  isOpen = active;
  ShowNow(active);
}
