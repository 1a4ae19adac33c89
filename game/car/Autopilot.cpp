/*
 * Turns what is on screen into pointer presses. Update takes the first case that applies: release
 * a pending tap, answer a launch screen, the revive offer or the result, start a run, and only
 * then steer. To steer, Look builds the view, the PlayerDriver decides whether to hold, and Press
 * sends the change. holding_ mirrors the last injected pointer state, so taps and steering must
 * both keep it up to date.
 */
#include "car/Autopilot.hpp"

#include "audio/AudioManager.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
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
#include "track/ObjTags.hpp"
#include "track/PieceAnatomy.hpp"
#include "track/TrackSpawn.hpp"

using namespace engine;

namespace {
Autopilot* g_instance = nullptr;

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
  // A newer driver may have taken the place of this one, and its registration must stay.
  if (g_instance == this) g_instance = nullptr;
}

Autopilot* Autopilot::Install(Skill skill, unsigned seed) {
  // Its taps on the screens' buttons go through the UI events, starting from no press.
  ui::EventSystem::Install();
  ui::EventSystem::Get().Reset();
  GameObject* host = GameObject::Create("Autopilot");
  auto* a = host->AddComponent<Autopilot>();
  a->skill = skill;
  a->driver_.Seed(seed);
  // Looks the driver up when the summary asks for figures instead of capturing the pointer, which
  // may be gone by then.
  RunSummary::AddContributor([](nlohmann::ordered_json& out) {
    Autopilot* ap = Autopilot::Instance();
    CarControllTest* car = CarControllTest::Instance();
    if (!ap || !car) return;
    // Update moves a score into scoreOfEndedRuns and clears runActive_ once the result is up, so a
    // run counts once: 120 ended plus 30 running gives 150, and still 150 after the result.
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

// A press takes at least two calls: one stores the centre, and the next must find it moved by less
// than 0.5. With centres at y 300, 340, 340 the third call presses. A hidden button resets the
// stored centre, so it has to settle again when it returns.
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

// A repeated state is dropped, so a long hold is one press and one release.
void Autopilot::Press(bool down) {
  if (down == holding_) return;
  holding_ = down;
  Input::InjectPointer(down, Vector2(270.0f, 480.0f));
}

PlayerView Autopilot::Look() {
  PlayerView v;
  v.dt = Time::deltaTime;
  if (DiamondPanel* d = DiamondPanel::Instance()) {
    v.releaseHint = d->releaseNowShown;
    v.holdHint = d->tapAndHoloShown || d->keepHoloingShown;
  }
  v.running = Global::Instance()->IsStartGame && steering;
  if (!car_) car_ = GameObject::FindWithTag("Player");
  GameObject* car = car_.Get();
  // Without a run or a car the view carries only the frame time, the hints and the running flag.
  if (!car || !v.running) return v;
  Transform* ct = car->transform();
  Vector3 nose = ct->forward();
  nose.y = 0.0f;
  if (math::Magnitude(nose) < 1e-4f) return v;
  v.carHeading = math::Normalize(nose);
  v.carPosition = ct->position();
  // The laid pieces: where each one's road begins (its own pose) and ends (where the next one
  // is put on).
  auto addPiece = [&](GameObject* piece) {
    if (!piece || !piece->activeInHierarchy()) return;
    Transform* t = piece->transform();
    // The exit point is a child found by index, so a piece with too few children is left out
    // rather than read past its end.
    if (t->childCount() <= PieceAnatomy::exitPoint) return;
    Transform* end = t->GetChild(PieceAnatomy::exitPoint);
    v.pieces.push_back({{t->position(), t->forward()}, {end->position(), end->forward()}});
  };
  if (TrackSpawn* track = TrackSpawn::Instance()) {
    addPiece(track->startTransform.Get());
    for (const TrackData& d : track->trackQueue) {
      addPiece(d.curveObj.Get());
      for (const auto& s : d.straightTrack) addPiece(s.Get());
      for (const auto& s : d.levelUpTrack) addPiece(s.Get());
      addPiece(d.checkPointEndTrack.Get());
    }
  }
  // The eye looks round as often as the driver wants; its rays are what a run's frame spends
  // most on here.
  const int every = driver_.LookEvery();
  // Zero switches the rays off and is tested first, so the modulo never divides by it. With 3,
  // rays go out on counts 0, 3, 6; in between the view has pieces but no sights.
  if (every == 0 || lookFrames_++ % static_cast<unsigned>(every) != 0) return v;
  // The eye sits a little above the car's origin, below the tops of the walls.
  const Vector3 eye = v.carPosition + Vector3(0.0f, 0.04f, 0.0f);
  const float span = PlayerView::kSightSpanDegrees, step = PlayerView::kSightStepDegrees;
  // The small margin keeps the last ray at +span when rounding pushes the angle slightly over it.
  for (float a = -span; a <= span + 1e-3f; a += step) {
    PlayerView::Sight s;
    s.direction = math::Normalize(math::Euler(0.0f, a, 0.0f) * v.carHeading);
    RaycastHit hit;
    if (Physics::Raycast(eye, s.direction, hit, PlayerView::kSightRange)) {
      Collider* c = hit.collider.Get();
      s.wall = c && c->gameObject()->CompareTag(ObjTags::wall);
      s.point = hit.point;
      s.normal = hit.normal;
    }
    v.sights.push_back(s);
  }
  return v;
}

bool Autopilot::WantHold() {
  // Copied at each decision, so a change to the public skill field takes effect on the next one.
  driver_.skill = skill;
  return driver_.WantHold(Look(), holding_);
}

void Autopilot::Update() {
  Global* g = Global::Instance();
  // Unscaled, so button delays keep counting while game time is slowed or stopped.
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
      // Both were set when start was pressed, so a miss takes both back: runs goes 4, 5, 4.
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
    // The reset makes another tap wait buttonDelay again if the offer stays up.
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
  // Consent comes first: the sign-in panel is closed only when no consent dialog is up.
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
    // For a slider from x 100 to 300 this is 250. Update releases the press on its next call, and
    // accept is tried again after another buttonDelay.
    tapAt_ = Vector2(r.xMin + 0.75f * r.width(), r.center().y);
    Input::InjectPointer(true, tapAt_);
  }
  screenTime_ = 0.0f;
  return true;
}
