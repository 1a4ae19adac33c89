#pragma once
// The player's car: kinematic drive along the heading, the drift around a curve's pivot while
// the screen is held, the fishtail swing and heading lock at the exit, the trigger rules that
// score a run, the crash and revive, the skid marks and the first-time steering tutorial.
// Physics only reports triggers and contacts and answers the ground rays; every pose is written
// here, once per physics step.
#include <memory>
#include <string>

#include "core/Global.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class ParticleSystem;
class Prefab;
}  // namespace engine

// What the steering flags below amount to, for readers (tests, the driver, state dumps); the
// controller itself keeps working on the flags.
enum class SteeringState {
  Straight,      // along the heading, outside any curve
  PullingToLine, // isGobackToRoad: the level-up boost pulls the car onto the centre line
  InCurve,       // canTurn, not held: inside a curve, running on past the pivot
  Drifting,      // canTurn and isTurning: circling the curve's pivot
  ExitReleased,  // turningAndSwing: released in the exit trigger; a new hold there starts the swing
  Swinging,      // isSwing: the exit swing and heading lock, until the next turn point
};
const char* SteeringStateName(SteeringState state);

class CarControllTest : public engine::Component, public engine::SingleInstance<CarControllTest> {
  SKID_COMPONENT(CarControllTest)
 public:
  // --- steering state, in the order the rules name them ---
  engine::Ref<engine::GameObject> curTurnPoint;  // pivot of the arc; cleared when the swing starts
  engine::Ref<engine::GameObject> carObj;        // the object tagged "Player"
  engine::Ref<engine::GameObject> swingPointObj;
  engine::Ref<engine::GameObject> comboExplodeObj;
  float rotateSpeed = 0.0f;     // +1 right curve, -1 left curve
  float curRotateSpeed = 0.0f;  // degrees per physics step, before the sign
  bool isTurning = false;
  bool canTurn = false;
  Global::TurnDirection turnDire = Global::TurnDirection::none;
  float selfTurnSpeed = 130.0f;  // degrees per second
  bool isCombo1 = false, isCombo2 = false;
  float SpeedChangeValue = 3.0f;  // per second
  engine::Ref<engine::GameObject> carDire;  // "CarDireObj": the road direction after the curve
  bool isSwing = false;
  float radian = 0.0f;
  float radius = 1.0f;
  float outAngle = 0.0f;
  engine::Quaternion tempQ{0.0f, 0.0f, 0.0f, 0.0f};
  bool turningAndSwing = false;
  bool isGobackToRoad = false;
  engine::Ref<engine::GameObject> goBackToRoadTargetObj;
  float Mytemp = 0.0f;
  static inline engine::Ref<engine::GameObject> skidTrailsDetachedParentLeft;
  static inline engine::Ref<engine::GameObject> skidTrailsDetachedParentRight;
  engine::Ref<engine::GameObject> skidTrailLeft, skidTrailRight;
  engine::Ref<engine::GameObject> realLeftSkidGenerator, realRightSkidGenerator;
  bool leavingSkidTrail = false;
  engine::Ref<engine::ParticleSystem> explodeParticle, getDiamondJiasuParticle;
  engine::Ref<engine::ParticleSystem> jiaSuDuLeft, jiaSuDuLeft1, jiaSuDuRight, jiaSuDuRight1;
  int piaoyiSoundsNum = 0;
  bool isShowGuidance = false;
  bool isCloseKeepHoloing = false;
  engine::RaycastHit leftHit, rightHit;
  engine::Ray leftRay, rightRay;
  engine::Ref<engine::GameObject> leftRayPos, rightRayPos;
  float MoveSpeed = 0.0f;  // units per second
  float runDistance = 0.0f;  // units driven since the run's countdown, for the scenery's themes
  bool isFeverModel = false;
  int lastColorId = 0;
  float timer = 0.0f;
  std::shared_ptr<const engine::Prefab> skidTrailPrefab;
  float turnAddSpeed = 1.2f;
  float addTimer = 5.0f;
  float m_BaiDongFuDu = 0.1f;   // swing phase per physics step, radians
  float m_BaiZhengSuDu = 0.3f;  // heading-lock easing

  // Derived from the flags, in the order the physics step tests them.
  SteeringState State() const;

  // --- operations ---
  void Initialize();
  void CarForwardUpdate();
  void CarTurningUpdate();
  void CarGoBackToRoad();
  void DoSkidTrail();
  void StopAllCarPhysicsEffect();
  void SpawnHeartEffect(const engine::Vector3& pos);
  void ComboExplodeEffectShow();
  engine::Routine OnGameFail();
  void ContinueGame();
  void ResetCarPos();
  engine::Routine ShowCheckPointSettlement();

  // Run figures for the headless summary; counted as the rules fire, never reset by them.
  struct RunStats {
    int curves = 0, perfectTurns = 0, maxCombo = 0, fevers = 0, crashes = 0, levelUps = 0, diamonds = 0;
  };
  RunStats stats;

  // --- engine callbacks ---
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void SwingStep();
  void StartSwing();
  void CurveExitStay(engine::GameObject* exit);
  void TutorialStep();
  void PerfectTurn(engine::GameObject* gate);
  void TurnPoint(engine::GameObject* point);
  void ScorePoint();
  void LevelUpPoint(engine::GameObject* point);
  void SetFrontWheels(float yaw);
  void PlayDrift(bool play);
  engine::Transform* Car() const;

  std::string skidTrailPrefabPath_;
  bool initialized_ = false;
};
