#include "ui/endless/ContinuePanel.hpp"

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"

using namespace engine;

namespace {
ContinuePanel* g_instance = nullptr;
}

ContinuePanel* ContinuePanel::Instance() { return g_instance; }
void ContinuePanel::Awake() { g_instance = this; }
void ContinuePanel::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void ContinuePanel::OnSetContinuePanelActive(bool active) {
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
  isOpen = active;
  if (active) {
    transform()->SetLocalPosition(Vector3(0.0f));
    ChangeScore();
    StartCoroutine(CountDownEffect());
  } else {
    PanelCloseEndMethod();  // the fold transition comes with the UI toolkit
  }
}

void ContinuePanel::PanelCloseEndMethod() {
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  transform()->SetLocalPosition(Vector3(9999.0f));
  Tween::Stop(gameObject());
}

void ContinuePanel::ChangeScore() {
  const int score = Global::Instance()->Score;
  scoreShown = score;
  if (PlayerPrefs::GetInt(PrefsTags::bestScore) < score) PlayerPrefs::SetInt(PrefsTags::bestScore, score);
  bestScoreShown = PlayerPrefs::GetInt(PrefsTags::bestScore);
}

Routine ContinuePanel::CountDownEffect() {
  startCountDown = false;
  isNoThanksBtnClik = false;
  noThanksShown = false;
  Global::Instance()->IsContinue = false;
  countDown_timer.StopTimer();
  countDown_timer.StartTimer(0);
  countDown_timer.StopTimer();
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound("9_倒计时Hollow Bell Notification");
  co_await WaitForSeconds(0.5f);
  countDown_timer.StartTimer(0);
  co_await WaitForSeconds(2.0f);
  noThanksShown = true;
}

void ContinuePanel::Update() {
  countDown_timer.SetTimer(Time::deltaTime);
  if (countDown_timer.GetTime() >= 10 && !startCountDown) {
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
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound("9_倒计时Hollow Bell Notification");
  if (CarControllTest* car = CarControllTest::Instance()) car->ContinueGame();
  Global::Instance()->IsContinue = true;
  OnSetContinuePanelActive(false);
  countDown_timer.StopTimer();
  if (RunningPanel* r = RunningPanel::Instance()) r->OnSetRunningPanelActive(true);
}

void ContinuePanel::OnNoThanksBtnClick() {
  if (AudioManager* a = AudioManager::Instance()) a->StopSound("1_按键音_Button_4");
  Debug::Log("normal26");
  isNoThanksBtnClik = true;
  countDown_timer.StopTimer();
  OnSetContinuePanelActive(false);
  if (SettlementPanel* s = SettlementPanel::Instance()) s->OnSetSettlementPanelActive(true);
  if (AudioManager* a = AudioManager::Instance())
    a->OnMyStopBGM("Space Drop - Full Loop", [] {
      if (AudioManager* m = AudioManager::Instance()) m->OnMyPlayBGM("28_背景音loopDistant Creepy Wind (4)", nullptr);
    });
}
