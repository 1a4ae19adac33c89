#include "car/Autopilot.hpp"

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "car/CarTrackLink.hpp"
#include "core/Global.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/RunSummary.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/StartPanel.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "settings/GDPRPanel.hpp"
#include "signin/DailySignPanel.hpp"

using namespace engine;
using TD = Global::TurnDirection;

namespace {
Autopilot* g_instance = nullptr;

// Whether a world point lies inside an object's box collider.
bool InsideBox(GameObject* obj, const Vector3& world) {
  if (!obj) return false;
  auto* box = obj->GetComponent<BoxCollider>();
  if (!box) return false;
  Vector3 p = obj->transform()->InverseTransformPoint(world) - box->center;
  Vector3 h = box->size * 0.5f;
  return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y + 0.5f && std::fabs(p.z) <= h.z;
}

GameObject* ExitOf(GameObject* turnPoint) {
  Transform* piece = turnPoint ? turnPoint->transform()->parent() : nullptr;
  Transform* exit = piece ? piece->Find("SwingPoint") : nullptr;
  return exit ? exit->gameObject() : nullptr;
}
}  // namespace

Autopilot* Autopilot::Instance() { return g_instance; }

void Autopilot::Load(const nlohmann::json& entry, PrefabContext& context) {
  std::string s;
  if (context.Read(entry, "skill", s)) skill = s == "weak" ? Skill::Weak : Skill::Good;
  context.Read(entry, "takeRevive", takeRevive);
  context.Read(entry, "autoRestart", autoRestart);
}

void Autopilot::Awake() { g_instance = this; }
void Autopilot::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

Autopilot* Autopilot::Install(Skill skill, unsigned seed) {
  // Its taps on the screens' buttons go through the UI events, starting from no press.
  ui::EventSystem::Install();
  ui::EventSystem::Get().Reset();
  GameObject* host = GameObject::Create("Autopilot");
  auto* a = host->AddComponent<Autopilot>();
  a->skill = skill;
  a->rng_.seed(seed);
  RunSummary::AddContributor([](nlohmann::ordered_json& out) {
    Autopilot* ap = Autopilot::Instance();
    CarControllTest* car = CarControllTest::Instance();
    if (!ap || !car) return;
    const int current = ap->runActive_ ? Global::Instance()->Score : 0;
    out["runs"] = ap->runs;
    out["score"] = ap->scoreOfEndedRuns + current;
    out["curves"] = car->stats.curves;
    out["perfectTurns"] = car->stats.perfectTurns;
    out["maxCombo"] = car->stats.maxCombo;
    out["fevers"] = car->stats.fevers;
    out["crashes"] = car->stats.crashes;
    out["levelUps"] = car->stats.levelUps;
    out["diamonds"] = car->stats.diamonds;
  });
  return a;
}

void Autopilot::StartEndlessRunLikeHome() {
  if (StartPanel* home = StartPanel::Instance())
    home->OnStartGameBtnClick();
  else
    Debug::LogWarning("Autopilot: no home screen to start a run from");
}

bool Autopilot::Tap(ui::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) {
    lastButtonAt_ = Vector2(-1.0f);
    return false;
  }
  const ui::Rect r = ui::RectTransform::NodeOf(button->gameObject()).ScreenRect();
  const Vector2 at = r.center();
  const bool still = math::Distance(Vector3(at, 0.0f), Vector3(lastButtonAt_, 0.0f)) < 0.5f;
  lastButtonAt_ = at;
  const bool onScreen = at.x > 0 && at.y > 0 && at.x < ui::Screen::width && at.y < ui::Screen::height;
  if (!still || !onScreen || r.height() < 4.0f) return false;
  holding_ = true;
  tapping_ = true;
  tapAt_ = at;
  Input::InjectPointer(true, at);
  return true;
}

void Autopilot::Press(bool down) {
  if (down == holding_) return;
  holding_ = down;
  Input::InjectPointer(down, Vector2(270.0f, 480.0f));
}

void Autopilot::NewCurve() {
  ++plansDrawn;
  heldFor_ = 0.0f;
  slipLeft_ = 0.0f;
  slipped_ = false;
  giveUp_ = false;
  slipAfter_ = -1.0f;
  holdAngle_ = 88.0f;
  if (skill != Skill::Weak) return;
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  holdAngle_ = 80.0f + 16.0f * u(rng_);
  const float r = u(rng_);
  if (r < 0.25f) {
    slipAfter_ = 0.15f + 0.4f * u(rng_);
    slipFor_ = 0.05f + 0.08f * u(rng_);
  } else if (r < 0.29f) {
    giveUp_ = true;
    slipAfter_ = 0.1f + 0.3f * u(rng_);
  }
}

bool Autopilot::WantHold() {
  CarControllTest* car = CarControllTest::Instance();
  GameObject* carObj = car ? car->carObj.Get() : nullptr;
  if (!carObj) return false;
  // A hint on screen says what to do (time stands still until it is obeyed).
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    if (d->releaseNowShown) return false;
    if (d->tapAndHoloShown || d->keepHoloingShown) return true;
  }
  const bool started = Global::Instance()->IsStartGame;
  // Each start (a new run or a revive) is a new attempt: the next curve gets a fresh plan, even
  // the one just crashed in.
  if (started && !wasStarted_) curve_.Reset();
  wasStarted_ = started;
  if (!started || !steering) return false;
  GameObject* tp = car->curTurnPoint.Get();
  if (!tp || car->turnDire == TD::none) return false;
  if (curve_ != tp) {
    curve_ = tp;
    NewCurve();
  }
  Transform* ct = carObj->transform();
  const Vector3 heading = ct->forward();
  if (!holding_) {
    if (giveUp_ && slipped_) return false;
    if (slipLeft_ > 0.0f) {
      slipLeft_ -= Time::deltaTime;
      return false;
    }
    if (slipped_) return true;  // back on after a slip
    const Vector3 toPivot = math::Normalize(tp->transform()->position() - ct->position());
    return math::Angle(heading, toPivot) >= holdAngle_;
  }
  heldFor_ += Time::deltaTime;
  if (slipAfter_ >= 0.0f && !slipped_ && heldFor_ >= slipAfter_) {
    slipped_ = true;
    slipLeft_ = slipFor_;
    return false;
  }
  GameObject* exit = ExitOf(tp);
  if (!exit || !InsideBox(exit, ct->position())) return true;
  const Vector3 road = exit->transform()->forward();
  const Vector3 c = math::Cross(heading, road);
  const bool past = (car->turnDire == TD::right && c.y < 0.0f) || (car->turnDire == TD::left && c.y > 0.0f);
  return !(past || math::Angle(heading, road) <= 4.0f);
}

void Autopilot::Update() {
  Global* g = Global::Instance();
  const float dt = Time::unscaledDeltaTime;
  if (tapping_) {  // the release half of a tap, where the press was
    tapping_ = false;
    holding_ = false;
    Input::InjectPointer(false, tapAt_);
    return;
  }
  if (startTapped_) {
    startTapped_ = false;
    StartPanel* home = StartPanel::Instance();
    if (home && home->IsShown()) {  // the tap missed the button: try again
      runActive_ = false;
      --runs;
    }
  }
  if (AnswerLaunchScreens(dt)) return;
  ContinuePanel* revive = ContinuePanel::Instance();
  SettlementPanel* result = SettlementPanel::Instance();
  if (revive && revive->isOpen) {
    Press(false);
    screenTime_ += dt;
    if (takeRevive && screenTime_ >= buttonDelay && Tap(revive->continueButton())) screenTime_ = 0.0f;
    return;
  }
  if (result && result->isOpen) {
    Press(false);
    if (runActive_) {  // the run's score is final once its result is up
      scoreOfEndedRuns += g->Score;
      runActive_ = false;
    }
    screenTime_ += dt;
    if (autoRestart && screenTime_ >= buttonDelay && Tap(result->restartButton())) screenTime_ = 0.0f;
    return;
  }
  screenTime_ = 0.0f;
  if (!runActive_ && !g->IsStartGame) {
    Press(false);
    if (startRun) {
      runActive_ = true;
      ++runs;
      startRun();
      return;
    }
    StartPanel* home = StartPanel::Instance();
    if (home && home->IsShown() && Tap(home->startButton())) {
      runActive_ = true;
      startTapped_ = true;
      ++runs;
    }
    return;
  }
  Press(WantHold());
}

bool Autopilot::AnswerLaunchScreens(float dt) {
  GDPRPanel* consent = GDPRPanel::Instance();
  DailySignPanel* sign = DailySignPanel::Instance();
  const bool consentUp = consent && consent->IsShown();
  if (!consentUp && !(sign && sign->IsShown())) return false;
  Press(false);
  screenTime_ += dt;
  if (screenTime_ < buttonDelay) return true;
  if (!consentUp) {
    if (Tap(sign->closeButton())) screenTime_ = 0.0f;
    return true;
  }
  ui::Button* accept = consent->acceptButton();
  if (accept && accept->IsInteractable()) {
    if (Tap(accept)) screenTime_ = 0.0f;
    return true;
  }
  // Too young to accept: give an adult's age on the slider, three quarters along it.
  if (ui::Slider* age = consent->ageSlider()) {
    const ui::Rect r = ui::RectTransform::NodeOf(age->gameObject()).ScreenRect();
    holding_ = true;
    tapping_ = true;
    tapAt_ = Vector2(r.xMin + 0.75f * r.width(), r.center().y);
    Input::InjectPointer(true, tapAt_);
  }
  screenTime_ = 0.0f;
  return true;
}
