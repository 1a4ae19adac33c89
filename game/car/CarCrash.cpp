// The wall crash, the revive offer or result a second later, the revive, the full reset before
// the next run and the level end.
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CarControllTest.hpp"
#include "track/TrackHooks.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "track/ObjTags.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;
using GT = Global::GameType;

void CarControllTest::OnCollisionEnter(const Collision& collision) {
  Global* g = Global::Instance();
  // IsStartGame is cleared below, so further wall contacts during the same crash stop here and
  // neither count again nor start a second OnGameFail.
  if (!collision.gameObject || !collision.gameObject->CompareTag(ObjTags::wall) || !g->IsStartGame) return;
  // While this is set DoSkidTrail lays no new marks. It is cleared by ContinueGame, or when a pair
  // already being drawn is detached on release.
  leavingSkidTrail = true;
  AudioManager* audio = AudioManager::Instance();
  // Silence has to come before the crash sound further down, or it would cut that off too.
  if (audio) audio->StopAllSound();
  // Only the current speed is zeroed, not the global target, so after a revive the car gathers
  // speed from rest.
  MoveSpeed = 0.0f;
  canTurn = false;
  isSwing = false;
  g->IsStartGame = false;
  ++stats.crashes;
  StartCoroutine(OnGameFail());
  if (audio) audio->PlaySound(SoundName::car_fail);
  // The explosion plays at the first contact point, and is skipped when the collision reports no
  // contacts.
  if (collision.contactCount() > 0) {
    if (ParticleSystem* p = explodeParticle.Get()) {
      p->transform()->SetPosition(collision.GetContact(0).point);
      p->Play();
    }
  }
  VibrateHD::LargeVibrate();
  if (RunningPanel* r = RunningPanel::Instance()) r->StopAllEffectShow();
}

// Waits a second so the crash can be seen, then swaps the running panel of the current game mode
// for a revive offer or the result.
Routine CarControllTest::OnGameFail() {
  co_await WaitForSeconds(1.0f);
  Global* g = Global::Instance();
  RunningPanel* running = RunningPanel::Instance();
  CheckPointRunningPanel* levelRunning = CheckPointRunningPanel::Instance();
  // ContinueTime counts the offers made in this run. The first crash finds 0, raises it to 1 and
  // offers a revive; the second finds 1 and goes to the settlement. ResetCarPos puts it back to 0.
  if (g->ContinueTime <= 0) {
    g->ContinueTime += 1;
    if (g->gameType == GT::EndlessMode) {
      if (running) running->OnSetRunningPanelActive(false);
      if (ContinuePanel* c = ContinuePanel::Instance()) c->OnSetContinuePanelActive(true);
    }
    if (g->gameType == GT::CheckPointModel) {
      if (levelRunning) levelRunning->OnSetCheckPointRunningPanelActive(false);
      if (CheckPointContinuePanel* c = CheckPointContinuePanel::Instance()) c->OnSetContinuePanelActive(true);
    }
  } else {
    if (g->gameType == GT::EndlessMode) {
      if (running) running->OnSetRunningPanelActive(false);
      if (SettlementPanel* s = SettlementPanel::Instance()) s->OnSetSettlementPanelActive(true);
    }
    if (g->gameType == GT::CheckPointModel) {
      if (levelRunning) levelRunning->OnSetCheckPointRunningPanelActive(false);
      if (CheckPointSettlementPanel* s = CheckPointSettlementPanel::Instance()) s->OnSetCheckPointSettlementPanelActive(true);
    }
  }
}

void CarControllTest::ContinueGame() {
  Transform* car = Car();
  // swingPointObj is the last curve exit entered, or the one TurnPoint looked up before any was
  // reached. The car is set 0.1 above it, facing along it; with no such exit it stays where it
  // crashed.
  if (GameObject* swing = swingPointObj.Get(); swing && car) {
    car->SetPosition(swing->transform()->position() + Vector3(0.0f, 0.1f, 0.0f));
    car->SetForward(swing->transform()->forward());
  }
  // Steering left over from the crash is dropped so the car starts out straight. IsStartGame is
  // not raised here, and FixedUpdate does not drive the car until it is.
  isTurning = false;
  canTurn = false;
  isSwing = false;
  leavingSkidTrail = false;
}

// Puts the car at the origin and returns the shared run counters to their starting values. The
// start track is switched on first, so it is there when the car is placed.
void CarControllTest::ResetCarPos() {
  TrackHooks::Get().OnSetStartTrackActive(true);
  if (Transform* car = Car()) {
    car->SetPosition(Vector3(0.0f));
    car->SetLocalEulerAngles(Vector3(0.0f));
  }
  isTurning = false;
  canTurn = false;
  isSwing = false;
  // A first gate passed before the reset must not count toward a perfect turn in the next run.
  isCombo1 = false;
  Global* g = Global::Instance();
  g->IsStartGame = false;
  g->IsStartTrackSplicing = false;
  g->CurLevelCurveNum = -1;
  g->CurLevelNum = 0;
  g->TrackDestoryNum = 0;
  g->Heart = 0;
  g->CurColorId = 0;
  g->ContinueTime = 0;
  isFeverModel = false;
  // Parks the explosion far from the track; OnCollisionEnter moves it to the contact point before
  // playing it.
  if (ParticleSystem* p = explodeParticle.Get()) p->transform()->SetPosition(Vector3(9999.0f));
}

// Started by the level end rule. The delay leaves time for the car to slow down before the result
// covers the screen.
Routine CarControllTest::ShowCheckPointSettlement() {
  co_await WaitForSeconds(1.0f);
  if (CheckPointRunningPanel* r = CheckPointRunningPanel::Instance()) r->OnSetCheckPointRunningPanelActive(false);
  if (CheckPointSettlementPanel* s = CheckPointSettlementPanel::Instance()) s->OnSetCheckPointSettlementPanelActive(true);
}
