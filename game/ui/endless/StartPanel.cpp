#include "ui/endless/StartPanel.hpp"

#include "audio/AudioManager.hpp"
#include "car/CameraFollowScript.hpp"
#include "car/CarControllTest.hpp"
#include "car/CarTrackLink.hpp"
#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/RunningPanel.hpp"

using namespace engine;

namespace {
StartPanel* g_instance = nullptr;

Transform* Child(Transform* root, const char* path) { return root->Find(path); }
template <class T>
T* Part(Transform* root, const char* path) {
  Transform* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
GameObject* Obj(Transform* root, const char* path) {
  Transform* t = Child(root, path);
  return t ? t->gameObject() : nullptr;
}
void Sound(const char* name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}
}  // namespace

StartPanel* StartPanel::Instance() { return g_instance; }
void StartPanel::Awake() {
  g_instance = this;
  RegisterMessage("PanelEffectUpdate", [this](const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) PanelEffectUpdate(*f);
  });
  RegisterMessage("PanelCloseEffectEnd", [this](const std::any&) { PanelCloseEffectEnd(); });
}
void StartPanel::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void StartPanel::Start() {
  // The consent dialog and the daily sign-in decide when a run may start; until they are in the
  // game nothing holds the start back.
  Global::Instance()->CanStartGame = true;
  Transform* t = transform();
  btn_startGame = Part<ui::Button>(t, "SetActive/BottomButton/StartGameButton");
  bestScore_Text = Part<ui::Text>(t, "SetActive/TopImg/BestScoreText");
  topImg_Obj = Obj(t, "SetActive/TopImg");
  bottomBtn_Obj = Obj(t, "SetActive/BottomButton");
  blackImg_Obj = Obj(t, "SetActive/BlackImg");
  logo = Part<ui::Image>(t, "SetActive/Logo");
  logoText = Part<ui::Text>(t, "SetActive/Logo/Text");
  startImg = Part<ui::Image>(t, "SetActive/StartImg");
  startImg2 = Part<ui::Image>(t, "SetActive/StartImg2");
  if (ui::Button* b = btn_startGame.Get()) b->onClick.AddListener([this] { OnStartGameBtnClick(); });
  OnSetStartPanelActive(true);
}

void StartPanel::Update() {
  firstTimePlayGameTime.SetTimer(Time::deltaTime);
  thisRoundGameTime.SetTimer(Time::deltaTime);
}

bool StartPanel::IsShown() const {
  const ui::Button* b = btn_startGame.Get();
  return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

void StartPanel::OnSetStartPanelActive(bool active) {
  if (!active) {
    if (GameObject* o = blackImg_Obj.Get()) o->SetActive(false);
    PanelCloseEffect();
    return;
  }
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
  if (GameObject* o = blackImg_Obj.Get()) o->SetActive(true);
  if (ui::Button* b = btn_startGame.Get()) b->interactable = true;
  PanelShowEffect();
  transform()->SetLocalPosition(Vector3(0.0f));
  OnChangeBestScoreText();
  if (CameraFollowScript* cam = CameraFollowScript::Instance()) cam->ResetCameraView();
  CarEffectClose();
  if (TrackEffect* fx = TrackEffect::Instance()) fx->OnChangeTrackColor(0);
  if (QIVADHelper::Instance()->IsEnvReady())
    QIVAnalytics::Click("00001 UI Home Show", QIVAnalytics::EventType::logEventThenFlush);
  Debug::Log("打点00001显示首页");
}

void StartPanel::PanelShowEffect() {
  for (GameObject* o : {topImg_Obj.Get(), bottomBtn_Obj.Get()})
    if (o) Tween::MoveTo(o, Tween::Args("y", 0.0f, "islocal", true, "time", 0.3f, "easeType", "linear"));
  Tween::ValueTo(gameObject(), Tween::Args("from", 0.0f, "to", 1.0f, "time", 0.3f, "easeType", "linear", "onupdate",
                                           "PanelEffectUpdate"));
}

void StartPanel::PanelCloseEffect() {
  if (GameObject* o = topImg_Obj.Get())
    Tween::MoveTo(o, Tween::Args("y", 2000.0f, "islocal", true, "time", 0.3f, "easeType", "linear"));
  if (GameObject* o = bottomBtn_Obj.Get())
    Tween::MoveTo(o, Tween::Args("y", -2000.0f, "islocal", true, "time", 0.3f, "easeType", "linear", "oncomplete",
                                 "PanelCloseEffectEnd", "oncompletetarget", gameObject()));
  else
    PanelCloseEffectEnd();
  Tween::ValueTo(gameObject(), Tween::Args("from", 1.0f, "to", 0.0f, "time", 0.3f, "easeType", "linear", "onupdate",
                                           "PanelEffectUpdate"));
}

void StartPanel::PanelEffectUpdate(float value) {
  for (ui::Image* img : {logo.Get(), startImg.Get(), startImg2.Get()})
    if (img) img->color = Color(1.0f, 1.0f, 1.0f, value);
  if (ui::Text* t = logoText.Get()) t->fadeAlpha = value;  // the title fades with its plate
}

void StartPanel::PanelCloseEffectEnd() {
  Tween::Stop(gameObject());
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  Debug::Log("关闭kaishi页面");
}

void StartPanel::OnChangeBestScoreText() {
  if (ui::Text* t = bestScore_Text.Get()) t->text = std::to_string(PlayerPrefs::GetInt(PrefsTags::bestScore));
}

void StartPanel::CarEffectClose() {
  GameObject* car = Global::Instance()->CurCarObj.Get();
  if (!car || car->transform()->childCount() < 2) return;
  Transform* fx = car->transform()->GetChild(1);
  for (int i = 0; i < fx->childCount(); ++i)
    if (auto* p = fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) p->Stop();
}

void StartPanel::OnStartGameBtnClick() {
  Global* g = Global::Instance();
  if (!g->CanStartGame || g->IsStartGame) return;
  Sound("5_车灯开启瞬间Select Robot 3 (5)");
  if (ui::Button* b = btn_startGame.Get()) b->interactable = false;  // until the home screen is shown again
  g->IsChangeCameraView = true;
  Sound("Loop Start");
  if (AudioManager* a = AudioManager::Instance()) a->StopBGMusic();
  if (CarControllTest* car = CarControllTest::Instance()) car->leavingSkidTrail = false;
  thisRoundGameTime.StartTimer(0);
  // The per-run frame-rate count belongs to the frame-rate meter, which the game does not have yet.
  if (g->gameType == Global::GameType::EndlessMode) {
    if (PlayerPrefs::GetInt(PrefsTags::isFirstTimeStartGame) == 0) firstTimePlayGameTime.StartTimer(0);
    OnSetStartPanelActive(false);
    RunningPanel* running = RunningPanel::Instance();
    if (running) running->OnSetRunningPanelActive(true);
    g->Score = 0;
    g->Combo = 0;
    if (running) {
      running->ChangeScoreText();
      running->ChangeComboText();
    }
    g->CurMaxCombo = 0;
    CarTrackLink::Get().TrackDestoryMethod(2);
    g->EndlessPassCurveNum = 0;
    CarTrackLink::Get().StartTrackSpawnMethod();
    if (QIVADHelper::Instance()->IsEnvReady())
      QIVAnalytics::Click("00008 Eenless Start Times", QIVAnalytics::EventType::logEventThenFlush);
    return;
  }
  // Level play opens the level list, which is not in the game yet.
  g->Score = 0;
  g->Combo = 0;
  g->CurMaxCombo = 0;
  OnSetStartPanelActive(false);
  Debug::LogWarning("StartPanel: level play has no level list to open yet");
}

engine::ui::Button* StartPanel::startButton() const { return btn_startGame.Get(); }
