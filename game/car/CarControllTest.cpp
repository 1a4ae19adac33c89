// Motion and steering: start-up, input, the physics step (swing, skid marks, arc or straight),
// and the steering rules while the car stays inside a turn point or a curve exit.
#include "car/CarControllTest.hpp"

#include <cmath>

#include "audio/AudioManager.hpp"
#include "effects/ThemeManager.hpp"
#include "track/TrackHooks.hpp"
#include "core/PrefsTags.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "track/ObjTags.hpp"

using namespace engine;
using TD = Global::TurnDirection;

namespace {

void StopParticle(const Ref<ParticleSystem>& p) {
  if (ParticleSystem* s = p.Get()) s->Stop();
}

GameObject* FindChild(GameObject* root, const char* name) {
  Transform* t = root ? root->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
}  // namespace

void CarControllTest::Load(const nlohmann::json& entry, PrefabContext& context) {
  // Both the key and the object it names must be found before the field is written; otherwise the
  // reference stays empty, and the later Stop and Play helpers skip it.
  auto particle = [&](const char* key, Ref<ParticleSystem>& out) {
    GameObject* o = nullptr;
    if (context.ReadObject(entry, key, o) && o) out = o->GetComponent<ParticleSystem>();
  };
  particle("explodeParticle", explodeParticle);
  particle("getDiamondJiasuParticle", getDiamondJiasuParticle);
  particle("jiaSuDuLeft", jiaSuDuLeft);
  particle("jiaSuDuLeft1", jiaSuDuLeft1);
  particle("jiaSuDuRight", jiaSuDuRight);
  particle("jiaSuDuRight1", jiaSuDuRight1);
  if (context.Read(entry, "skidTrailPrefab", skidTrailPrefabPath_))
    skidTrailPrefab = Resources::Load<Prefab>(skidTrailPrefabPath_);
  context.Read(entry, "turnAddSpeed", turnAddSpeed);
  context.Read(entry, "addTimer", addTimer);
}

void CarControllTest::Awake() { PublishInstance(); }

void CarControllTest::Start() { Initialize(); }

void CarControllTest::Initialize() {
  carObj = GameObject::FindWithTag("Player");
  carDire = GameObject::Find("CarDireObj");
  realLeftSkidGenerator = FindChild(gameObject(), "SkidTrailGeneratorLeft");
  realRightSkidGenerator = FindChild(gameObject(), "SkidTrailGeneratorRight");
  leftRayPos = FindChild(gameObject(), "LeftRayPos");
  rightRayPos = FindChild(gameObject(), "RightRayPos");

  StopParticle(explodeParticle);
  StopParticle(getDiamondJiasuParticle);
  StopParticle(jiaSuDuLeft);
  StopParticle(jiaSuDuLeft1);
  StopParticle(jiaSuDuRight);
  StopParticle(jiaSuDuRight1);

  // The holders outlive the controller (finished marks stay on the road across runs).
  if (!skidTrailsDetachedParentLeft) {
    GameObject* h = GameObject::Create("Skid Trails Left");
    skidTrailsDetachedParentLeft = h;
  }
  if (!skidTrailsDetachedParentRight) {
    GameObject* h = GameObject::Create("Skid Trails Right");
    skidTrailsDetachedParentRight = h;
  }

  // The names are numbered 1 to 9 but looked up by index, so in a list that was empty, index 0 is
  // "23_piaoyi (1)". PlayDrift reads this same list with piaoyiSoundsNum.
  auto& sounds = Global::Instance()->piaoyiSoundsList;
  for (int i = 1; i <= 9; ++i) sounds.push_back("23_piaoyi (" + std::to_string(i) + ")");

  isShowGuidance = PlayerPrefs::GetInt(PrefsTags::showGuidance_KeepHoloing) == 0;
  initialized_ = true;
}

Transform* CarControllTest::Car() const {
  GameObject* c = carObj.Get();
  return c ? c->transform() : nullptr;
}

// ---------------------------------------------------------------- input

void CarControllTest::Update() {
  // Input is only recorded here; FixedUpdate acts on it. The flag is set again each frame the
  // button is held, so code that clears it during a hold stops the turn just until the next
  // Update.
  if (Input::GetMouseButton(0)) isTurning = true;
  if (Input::GetMouseButtonUp(0)) {
    isTurning = false;
    // Letting go between the two combo gates loses the perfect turn.
    if (isCombo1 && !isCombo2) isCombo1 = false;
  }
  if (isShowGuidance) TutorialStep();
}

void CarControllTest::LateUpdate() {
  Vector3 e = transform()->eulerAngles();
  // Removes roll while keeping pitch and yaw, after the frame's other updates have posed the
  // object.
  if (e.z != 0.0f) transform()->SetEulerAngles(Vector3(e.x, e.y, 0.0f));
}

SteeringState CarControllTest::State() const {
  // The flags can overlap, so the order decides: with canTurn and isSwing both set the answer is
  // InCurve. A hold without canTurn does not show up here at all.
  if (canTurn) return isTurning ? SteeringState::Drifting : SteeringState::InCurve;
  if (turningAndSwing) return SteeringState::ExitReleased;
  if (isSwing) return SteeringState::Swinging;
  if (isGobackToRoad) return SteeringState::PullingToLine;
  return SteeringState::Straight;
}

const char* SteeringStateName(SteeringState state) {
  switch (state) {
    case SteeringState::Straight: return "Straight";
    case SteeringState::PullingToLine: return "PullingToLine";
    case SteeringState::InCurve: return "InCurve";
    case SteeringState::Drifting: return "Drifting";
    case SteeringState::ExitReleased: return "ExitReleased";
    case SteeringState::Swinging: return "Swinging";
  }
  return "?";
}

void CarControllTest::StopAllCarPhysicsEffect() {
  isTurning = false;
  canTurn = false;
  isSwing = false;
}

// ---------------------------------------------------------------- physics step

void CarControllTest::FixedUpdate() {
  // These two steps come before the start check, so marks can still be detached on release and a
  // swing still plays out while no run is active.
  if (isSwing) SwingStep();
  DoSkidTrail();
  Global* g = Global::Instance();
  if (!g->IsStartGame) return;
  Transform* car = Car();
  if (!car) return;
  if (GameObject* tp = curTurnPoint.Get()) {
    Vector3 p = math::Normalize(tp->transform()->position() - car->position());
    // Opens the turn once the pivot is nearly abeam. Heading along +z with the pivot at (5, 0, 1)
    // gives about 79 degrees and the car runs on; at (5, 0, 0.4) it is about 85.4 and canTurn is
    // set. StartSwing clears curTurnPoint, which ends this test until the next turn point.
    if (!canTurn && math::Angle(car->forward(), p) >= 85.0f) canTurn = true;
  }
  if (isTurning && canTurn)
    CarTurningUpdate();
  else
    CarForwardUpdate();
  runDistance += MoveSpeed * Time::fixedDeltaTime;
  if (ThemeManager::instance) ThemeManager::OnPlayerMove(runDistance);
}

void CarControllTest::PlayDrift(bool play) {
  auto& list = Global::Instance()->piaoyiSoundsList;
  // The index is rolled separately from the list being filled, so an index outside the list is
  // ignored rather than read.
  if (piaoyiSoundsNum < 0 || piaoyiSoundsNum >= static_cast<int>(list.size())) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (play)
    audio->PlaySound(list[piaoyiSoundsNum]);
  else
    audio->StopSound(list[piaoyiSoundsNum]);
}

void CarControllTest::SetFrontWheels(float yaw) {
  GameObject* wheels = Global::Instance()->Chelun.Get();
  if (!wheels) return;
  for (int i = 0; i < 2 && i < wheels->transform()->childCount(); ++i)
    wheels->transform()->GetChild(i)->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
}

void CarControllTest::CarForwardUpdate() {
  Transform* car = Car();
  if (!car) return;
  const float dt = Time::fixedDeltaTime;
  PlayDrift(false);
  // The global MoveSpeed is the target and the member is the current speed. With a 0.02 s step and
  // a rate of 3, each step closes 6% of the gap, so from rest toward 23 the first step gives 1.38.
  MoveSpeed = math::Lerp(MoveSpeed, Global::Instance()->MoveSpeed, dt * SpeedChangeValue);
  car->Translate(car->forward() * MoveSpeed * dt, true);
  SetFrontWheels(0.0f);
  if (isGobackToRoad) CarGoBackToRoad();
  // Clearing the timer here makes the next drift begin at its base rate instead of the sped-up
  // one.
  timer = 0.0f;
}

// Circles the car around the pivot by a small angle per step, then yaws its nose further inward.
// MoveSpeed is not eased here, so the speed the car brought into the drift holds until it drives
// forward again.
void CarControllTest::CarTurningUpdate() {
  GameObject* tp = curTurnPoint.Get();
  Transform* car = Car();
  if (!tp || !car) return;
  const float dt = Time::fixedDeltaTime;
  PlayDrift(true);
  const Vector3 pivot = tp->transform()->position();
  const float v = MoveSpeed;
  const float d = math::Distance(car->position(), pivot);
  timer += dt * addTimer;
  const float base = d > 1e-6f ? v / d : 0.0f;
  // The rate grows with the square of the timer, from v / d to turnAddSpeed times that. For v =
  // 20, d = 10 and the default factor 1.2, it is 2 at timer 0, 2.1 at 0.5 and 2.4 at 1, which
  // addTimer = 5 reaches after 0.2 s.
  curRotateSpeed = math::Lerp(base, base * turnAddSpeed, timer * timer);
  // Per physics step, not per second: the curves were tuned to this.
  car->RotateAround(pivot, math::kUp, curRotateSpeed * rotateSpeed);
  if (turnDire == TD::left) {
    Vector3 p = math::Normalize(pivot - car->position());
    // Turns the nose toward the pivot until it is within 75 degrees of it. At 130 degrees per
    // second and a 0.02 s step that is 2.6 degrees a step, so a car starting at 90 settles after
    // six steps at 74.4.
    if (math::Angle(car->forward(), p) > 75.0f) car->Rotate(Vector3(0.0f, -selfTurnSpeed * dt, 0.0f));
    SetFrontWheels(-15.0f);
  } else if (turnDire == TD::right) {
    Vector3 p = math::Normalize(pivot - car->position());
    if (math::Angle(car->forward(), p) > 75.0f) car->Rotate(Vector3(0.0f, selfTurnSpeed * dt, 0.0f));
    SetFrontWheels(15.0f);
  }
}

void CarControllTest::CarGoBackToRoad() {
  Transform* car = Car();
  GameObject* target = goBackToRoadTargetObj.Get();
  if (!car || !target) return;
  // Pulled sideways only, onto the line through the level-up point along the heading: a pull
  // along one world axis would re-centre the car on a piece running along x but shove it forward
  // on one running along z.
  Vector3 heading = car->forward();
  heading.y = 0.0f;
  // A heading with no horizontal part cannot be normalised, so the pull is skipped for this step.
  if (math::Magnitude(heading) < 1e-6f) return;
  heading = math::Normalize(heading);
  Vector3 toTarget = target->transform()->position() - car->position();
  toTarget.y = 0.0f;
  // Subtracting the part along the heading leaves the sideways offset. With heading (0, 0, 1) and
  // an offset to the target of (2, 0, 8), the dot product is 8 and (2, 0, 0) remains; a 0.02 s
  // step then moves the car 0.2 along x.
  const Vector3 across = toTarget - heading * math::Dot(toTarget, heading);
  const float t = math::Clamp01(Time::fixedDeltaTime * 5.0f);
  car->SetPosition(car->position() + across * t);
}

// Rebuilds the yaw from two parts: a base heading that eases toward the road marker, and a sine
// sway that fades out. Once radius reaches 0 the sway is gone, but the heading keeps easing for as
// long as isSwing is set.
void CarControllTest::SwingStep() {
  Transform* car = Car();
  if (!car) return;
  const float dt = Time::fixedDeltaTime;
  const float s = std::sin(radian);
  // StartSwing sets radius to exactly 1, so the first step leaves the base heading alone, and with
  // sin(0) = 0 the swing begins at the car's own yaw without a jump.
  if (radius < 1.0f) {
    GameObject* marker = carDire.Get();
    if (marker) tempQ = math::Nlerp(tempQ, marker->transform()->rotation(), m_BaiZhengSuDu * dt * 12.0f);
  }
  Mytemp = math::Yaw(tempQ);
  // With outAngle 15, radius 0.5 and the sine at its peak, the sway is 0.8 * 0.5 * 15 = 6 degrees
  // on top of the base yaw.
  car->SetRotation(math::Euler(0.0f, s * 0.8f * radius * outAngle + Mytemp, 0.0f));
  radian += m_BaiDongFuDu;
  // The factors multiply to about 1, so radius falls from 1 to 0 in roughly one second, and it is
  // held at 0 so the sway cannot grow again with its sign flipped.
  const float next = radius - dt * 0.03334f * 60.0f * 0.5f;
  radius = next > 0.0f ? next : 0.0f;
}

// Callers set outAngle first, as a positive angle. The sign flip for a right curve must read
// turnDire before it is cleared; clearing it then keeps CurveExitStay from starting a second swing
// while the car is still inside the exit trigger.
void CarControllTest::StartSwing() {
  Transform* car = Car();
  if (car) tempQ = car->rotation();
  radian = 0.0f;
  radius = 1.0f;
  if (turnDire == TD::right) outAngle = -outAngle;
  turnDire = TD::none;
  isSwing = true;
  curTurnPoint.Reset();
  turningAndSwing = false;
}

// ---------------------------------------------------------------- staying in a trigger

void CarControllTest::OnTriggerStay(Collider* other) {
  if (!other) return;
  GameObject* obj = other->gameObject();
  if (obj->CompareTag(ObjTags::turnPoint)) {
    canTurn = true;
    curTurnPoint = obj;
    turningAndSwing = false;
    switch (TrackHooks::Get().TurnDirOf(obj)) {
      case TD::right:
        rotateSpeed = 1.0f;
        turnDire = TD::right;
        isSwing = false;
        break;
      case TD::left:
        rotateSpeed = -1.0f;
        turnDire = TD::left;
        isSwing = false;
        break;
      // With no direction given, rotateSpeed, turnDire and a running swing stay as they were,
      // although canTurn and the pivot have already been set.
      case TD::none:
        break;
    }
  } else if (obj->CompareTag(ObjTags::swingPoint) || obj->CompareTag(ObjTags::straightPoint)) {
    CurveExitStay(obj);
  }
}

// Decides when the exit swing starts. A player still holding from the curve keeps circling; one
// who let go either swings at once or is marked with turningAndSwing, so that the next hold
// triggers the swing.
void CarControllTest::CurveExitStay(GameObject* exit) {
  Transform* car = Car();
  GameObject* marker = carDire.Get();
  if (!car || !marker) return;
  // Tells TutorialStep that the car has reached the point where the player should let go.
  isCloseKeepHoloing = true;
  GameObject* tp = curTurnPoint.Get();
  Debug::Log(std::string("turnpoint") + (tp ? tp->name : std::string()));
  marker->transform()->SetForward(exit->transform()->forward());
  const Vector3 road = marker->transform()->forward();
  if (isTurning) {
    // Holding through the exit keeps the car circling, unless it already missed this exit.
    if (turnDire == TD::none || !turningAndSwing) return;
    canTurn = false;
    // The sway is capped at 15 degrees here, since this path can start it from a heading far off
    // the road direction.
    outAngle = std::min(math::Angle(car->forward(), road), 15.0f);
    StartSwing();
    return;
  }
  canTurn = false;
  turningAndSwing = true;
  if (turnDire == TD::none) return;
  outAngle = math::Angle(car->forward(), road);
  Debug::Log("出弯角度：" + std::to_string(outAngle));
  const Vector3 c = math::Cross(car->forward(), road);
  // The sign of c.y tells on which side the road lies. In a right curve heading +z, a road toward
  // +x gives c.y = 1, so the car has yet to turn that far; a negative value means it has turned
  // past the road. Past it, the swing starts at any angle; short of it, only within 8 degrees.
  if ((turnDire == TD::right && c.y < 0.0f) || (turnDire == TD::left && c.y > 0.0f)) {
    isCloseKeepHoloing = true;
    StartSwing();
  } else if (outAngle <= 8.0f) {
    StartSwing();
  }
}
