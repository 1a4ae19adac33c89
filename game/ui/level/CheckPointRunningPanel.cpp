/*
 * Runs the level display from its opening to the moment the car may go. Opening it writes the
 * level's name and starts the countdown coroutine, which picks a colour scheme, sets the camera
 * and steps through three numbers with their sounds and effects. The last step sets the flags in
 * Global that begin the run. Combo pop-ups are separate and read the current combo from Global.
 */
#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CameraFollowScript.hpp"
#include "core/Global.hpp"
#include "effects/ComboEffect.hpp"
#include "effects/QiDianEffect.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/ui/Text.hpp"
#include "track/EffectTags.hpp"
#include "track/ResMgr.hpp"
#include "ui/RunStartEffects.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;

namespace {
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}
}  // namespace

// Closing stops at the early return, so only a call with true starts a countdown. Call it with
// true once per run, since each such call starts another.
void CheckPointRunningPanel::OnSetCheckPointRunningPanelActive(bool active) {
  isOpen = active;
  ShowNow(active);
  if (!active) return;
  // The level's name heads the display.
  if (Transform* t = transform()->Find("SetActive/LevelName"))
    if (auto* text = t->gameObject()->GetComponent<ui::Text>()) text->text = Global::Instance()->CurCheckPointIdName;
  StartCoroutine(CountDown());
}

// A combo of 0 or less shows nothing. The pop-up is created anew for each call and placed at the
// panel's own origin.
void CheckPointRunningPanel::ChangeComboText() {
  const int combo = Global::Instance()->Combo;
  if (combo <= 0) return;
  if (GameObject* pop = ResMgr::Instance()->LoadModel(EffectTags::combo)) {
    pop->transform()->SetParent(transform(), false);
    pop->transform()->SetLocalPosition(Vector3(0.0f));
    if (ComboEffect* c = pop->GetComponent<ComboEffect>()) c->OnShowNumMethod(combo);
  }
}

void CheckPointRunningPanel::SpawnCountDownText(int num) {
  ++countDownsShown;
  runStartEffects::SpawnCountDownText(transform(), num);
}

// The numbers 3, 2 and 1 appear 0.5, 1.5 and 2.5 s after the call, and the run begins at 3.5 s.
// Effects of the previous run are stopped before the new scheme is applied.
Routine CheckPointRunningPanel::CountDown() {
  Global* g = Global::Instance();
  const int i = g->GetRandom(0, 4);  // the run's colour scheme, also for the start-line effects
  StopAllEffectShow();
  if (TrackEffect* fx = TrackEffect::Instance()) fx->OnChangeTrackColor(i);
  g->CurColorId = i;
  if (CameraFollowScript* cam = CameraFollowScript::Instance()) {
    cam->distance = 1.46f;
    cam->height = 3.18f;
  }
  co_await WaitForSeconds(0.5f);
  SpawnCountDownText(3);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnXiaoBaiEffectShow(i);
  co_await WaitForSeconds(1.0f);
  SpawnCountDownText(2);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnDaBaiEffectShow(i);
  CarStartEffectShow();
  co_await WaitForSeconds(1.0f);
  SpawnCountDownText(1);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnJiGuangEffectShowe(i);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_UI, SoundName::BGM_Game);
  co_await WaitForSeconds(1.0f);
  StartCheckPointGame();
}

// IsPassLevel is cleared here so that a pass from the previous run cannot make the next result
// screen show the passed variant.
void CheckPointRunningPanel::StartCheckPointGame() {
  Global* g = Global::Instance();
  g->IsPassLevel = false;
  g->IsStartGame = true;
  CarRunningEffectShow();
  Sound(SoundName::countDown_Go);
}

void CheckPointRunningPanel::CarStartEffectShow() { runStartEffects::CarStartEffectShow(); }
void CheckPointRunningPanel::CarRunningEffectShow() { runStartEffects::CarRunningEffectShow(); }
void CheckPointRunningPanel::StopAllEffectShow() { runStartEffects::StopAllEffectShow(); }
