#include "ui/level/CheckPointPanels.hpp"
#include "engine/core/Debug.hpp"
#include "car/CarControllTest.hpp"
#include "audio/AudioManager.hpp"

#include "core/Global.hpp"

using namespace engine;

namespace {
CheckPointRunningPanel* g_running = nullptr;
CheckPointContinuePanel* g_continue = nullptr;
CheckPointSettlementPanel* g_settlement = nullptr;

void ShowChild0(Component* c, bool active) {
  if (c->transform()->childCount() > 0) c->transform()->GetChild(0)->gameObject()->SetActive(active);
  c->transform()->SetLocalPosition(active ? Vector3(0.0f) : Vector3(9999.0f));
}
}  // namespace

CheckPointRunningPanel* CheckPointRunningPanel::Instance() { return g_running; }
void CheckPointRunningPanel::Awake() { g_running = this; }
void CheckPointRunningPanel::OnDestroy() {
  if (g_running == this) g_running = nullptr;
}
void CheckPointRunningPanel::OnSetCheckPointRunningPanelActive(bool active) {
  isOpen = active;
  ShowChild0(this, active);
}
void CheckPointRunningPanel::ChangeComboText() { comboShown = Global::Instance()->Combo; }

CheckPointContinuePanel* CheckPointContinuePanel::Instance() { return g_continue; }
void CheckPointContinuePanel::Awake() { g_continue = this; }
void CheckPointContinuePanel::OnDestroy() {
  if (g_continue == this) g_continue = nullptr;
}
void CheckPointContinuePanel::OnSetContinuePanelActive(bool active) {
  isOpen = active;
  ShowChild0(this, active);
}

void CheckPointContinuePanel::OnContinueBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  engine::Debug::Log("normal2");
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global* g = Global::Instance();
  g->IsStartGame = true;
  g->IsContinue = true;
  OnSetContinuePanelActive(false);
}

CheckPointSettlementPanel* CheckPointSettlementPanel::Instance() { return g_settlement; }
void CheckPointSettlementPanel::Awake() { g_settlement = this; }
void CheckPointSettlementPanel::OnDestroy() {
  if (g_settlement == this) g_settlement = nullptr;
}
void CheckPointSettlementPanel::OnSetCheckPointSettlementPanelActive(bool active) {
  isOpen = active;
  ShowChild0(this, active);
}
