/*
 * Shows the score, combo pop-ups and banners of a run, and starts the run with a timed coroutine.
 * Opening the panel fills the texts, hides the score and starts CountDown, which marks the run as
 * started at its end and reveals the score. The score and combo methods read their values from
 * Global, so callers update Global first.
 */
#include "ui/endless/RunningPanel.hpp"

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "car/CameraFollowScript.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "effects/ComboEffect.hpp"
#include "effects/QiDianEffect.hpp"
#include "engine/ui/Text.hpp"
#include "track/EffectTags.hpp"
#include "track/ResMgr.hpp"
#include "ui/RunStartEffects.hpp"

using namespace engine;

namespace {
void Sound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}

}  // namespace

void RunningPanel::Awake() {
  Screen::Awake();
  FindParts();  // before Start too, so a run can be started in the panel's first frame
}
void RunningPanel::Start() { OnSetRunningPanelActive(false); }

void RunningPanel::FindParts() {
  bestScore_Text = Part<ui::Text>("SetActive/BestScoreText");
  score_Text = Part<ui::Text>("SetActive/ScoreText");
  // The score's object is kept beside its text because it is switched off during the countdown and
  // scaled when the score changes.
  if (ui::Text* t = score_Text.Get()) score_Obj = t->gameObject();
}

void RunningPanel::OnSetRunningPanelActive(bool active) {
  SetContentActive(active);
  if (active) {
    scoreVisible = false;
    if (GameObject* o = score_Obj.Get()) o->SetActive(false);
    Place();
    OnChangeBestScoreText();
    ChangeScoreText();
    StartCoroutine(CountDown());
  } else {
    Park();
  }
}

void RunningPanel::OnChangeBestScoreText() {
  bestScoreShown = std::to_string(PlayerPrefs::GetInt(PrefsTags::bestScore));
  if (ui::Text* t = bestScore_Text.Get()) t->text = bestScoreShown;
}

void RunningPanel::ChangeScoreText() {
  const int score = Global::Instance()->Score;
  scoreShown = std::to_string(score);
  if (ui::Text* t = score_Text.Get()) t->text = scoreShown;
  // The pop is skipped at 0, so clearing the score for a new run does not animate.
  if (score > 0)
    if (GameObject* o = score_Obj.Get())
      Tween::ScaleFrom(o, Tween::Args("scale", Vector3(1.5f), "time", 0.3f, "easeType", "linear"));
}

void RunningPanel::ChangeComboText() {
  // StartPanel calls this right after clearing the combo; a value of 0 must not produce a pop-up.
  if (Global::Instance()->Combo <= 0) return;
  if (GameObject* pop = ResMgr::Instance()->LoadModel(EffectTags::combo)) {
    pop->transform()->SetParent(transform(), false);
    pop->transform()->SetLocalPosition(Vector3(0.0f, -92.0f, 0.0f));
    if (ComboEffect* c = pop->GetComponent<ComboEffect>()) c->OnShowNumMethod(Global::Instance()->Combo);
  }
}

void RunningPanel::OnShowNewBestScore() {
  if (GameObject* b = ResMgr::Instance()->LoadModel(EffectTags::NewBestScoreImage)) {
    b->transform()->SetParent(transform(), false);
    b->transform()->SetLocalPosition(Vector3(0.0f, 594.0f, 0.0f));
  }
  // Played even when the banner could not be loaded.
  Sound(SoundName::newBestScore);
}

void RunningPanel::OnShowLevelUp() {
  if (GameObject* b = ResMgr::Instance()->LoadModel(EffectTags::levelUp)) {
    b->transform()->SetParent(transform(), false);
    b->transform()->SetLocalPosition(Vector3(0.0f, 594.0f, 0.0f));
  }
}

// countDownsShown rises by 3 in a full countdown and nothing in this class sets it back, so it
// adds up across runs.
void RunningPanel::SpawnCountDownText(int num) {
  ++countDownsShown;
  runStartEffects::SpawnCountDownText(transform(), num);
}

// Counted from the call, 3 appears at 0.5 s, 2 at 1.5 s, 1 at 2.5 s, and the run starts at 3.5 s.
// The waits add up, so changing one shifts the steps after it.
Routine RunningPanel::CountDown() {
  // Effects left from an earlier run are ended before the new start effects come on with the 2.
  StopAllEffectShow();
  if (CameraFollowScript* cam = CameraFollowScript::Instance()) cam->ChangeCameraView();
  co_await WaitForSeconds(0.5f);
  SpawnCountDownText(3);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnXiaoBaiEffectShow(0);
  co_await WaitForSeconds(1.0f);
  SpawnCountDownText(2);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnDaBaiEffectShow(0);
  CarStartEffectShow();
  co_await WaitForSeconds(1.0f);
  SpawnCountDownText(1);
  Sound(SoundName::countDown_321);
  if (QiDianEffect* q = QiDianEffect::Instance()) q->OnJiGuangEffectShowe(0);
  if (AudioManager* a = AudioManager::Instance()) a->SwitchBGM(SoundName::BGM_UI, SoundName::BGM_Game);
  co_await WaitForSeconds(1.0f);
  // The run counts as started only after the last wait. While this flag is true, StartPanel
  // ignores its start button.
  Global::Instance()->IsStartGame = true;
  Global::Instance()->IsChangeCameraView = false;
  Sound(SoundName::countDown_Go);
  scoreVisible = true;
  if (GameObject* o = score_Obj.Get()) o->SetActive(true);
  CarRunningEffectShow();
}

void RunningPanel::CarStartEffectShow() { runStartEffects::CarStartEffectShow(); }
void RunningPanel::CarRunningEffectShow() { runStartEffects::CarRunningEffectShow(); }
void RunningPanel::StopAllEffectShow() { runStartEffects::StopAllEffectShow(); }
