// Motion and steering against hand-computed values (physics step 0.02 s).
#include <cmath>

#include "CarTestRig.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;
using namespace cartest;
using TD = Global::TurnDirection;

namespace {
// Records the controller's arc angle after each of its physics steps.
class ArcProbe : public Component {
  SKID_COMPONENT(ArcProbe)
 public:
  CarControllTest* ctl = nullptr;
  std::vector<float> arcs;
  void FixedUpdate() override { arcs.push_back(ctl->curRotateSpeed); }
};

class CarMotionTest : public CarFixture {
 protected:
  // The car on a right arc round a pivot 2.5 to its right, already armed and held.
  GameObject* ArmRightArc() {
    MakeCar();
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetPosition(Vector3(2.5f, 0, 0));
    Global::Instance()->IsStartGame = true;
    ctl->MoveSpeed = 3.5f;
    ctl->curTurnPoint = pivot;
    ctl->canTurn = true;
    ctl->turnDire = TD::right;
    ctl->rotateSpeed = 1.0f;
    ctl->isTurning = true;
    return pivot;
  }
};
}  // namespace

TEST_F(CarMotionTest, ArcAnglePerStepRampsFromVOverDTo1Point2WhateverTheFrameTime) {
  for (float frameDt : {0.02f, 1.0f / 60.0f, 0.05f, 1.0f / 30.0f}) {
    SCOPED_TRACE(frameDt);
    Engine::Get().Init();
    ArmRightArc();
    auto* probe = GameObject::Create("Probe")->AddComponent<ArcProbe>();
    probe->ctl = ctl;
    while (probe->arcs.size() < 14) Frame(frameDt);
    const float vd = 3.5f / 2.5f;
    for (int k = 1; k <= 14; ++k) {
      const float t = std::min(1.0f, 0.1f * k);
      EXPECT_NEAR(probe->arcs[k - 1], vd * (1.0f + 0.2f * t * t), 1e-4f) << "step " << k;
    }
    EXPECT_NEAR(probe->arcs[0], vd, 0.003f);
    EXPECT_NEAR(probe->arcs[9], 1.2f * vd, 1e-4f);  // after 0.2 s of hold
    // Rotating round the pivot keeps the distance; the nose ends 75 degrees off the pivot.
    EXPECT_NEAR(math::Distance(CarPos(), Vector3(2.5f, 0, 0)), 2.5f, 1e-3f);
    const float off = math::Angle(car->transform()->forward(), math::Normalize(Vector3(2.5f, 0, 0) - CarPos()));
    EXPECT_LE(off, 75.0f);
    EXPECT_GT(off, 75.0f - 130.0f * 0.02f);
  }
}

TEST_F(CarMotionTest, FrontWheelsFollowTheStep) {
  ArmRightArc();
  GameObject* wheels = MakeWheels();
  auto wheelYaw = [&](int i) { return math::DeltaAngle(0.0f, wheels->transform()->GetChild(i)->localEulerAngles().y); };
  Steps(1);
  EXPECT_NEAR(wheelYaw(0), 15.0f, 1e-3f);
  EXPECT_NEAR(wheelYaw(1), 15.0f, 1e-3f);
  ctl->turnDire = TD::left;
  ctl->rotateSpeed = -1.0f;
  Steps(1);
  EXPECT_NEAR(wheelYaw(0), -15.0f, 1e-3f);
  EXPECT_NEAR(wheelYaw(1), -15.0f, 1e-3f);
  ctl->isTurning = false;
  Steps(1);
  EXPECT_NEAR(wheelYaw(0), 0.0f, 1e-3f);
  EXPECT_NEAR(wheelYaw(1), 0.0f, 1e-3f);
}

TEST_F(CarMotionTest, ForwardStepEasesTowardTheTargetSpeedAndResetsTheRamp) {
  MakeCar();
  Global::Instance()->IsStartGame = true;
  ctl->timer = 0.7f;
  Steps(1);
  // Lerp(0, 3.5, 0.02 * 3) then one step along +z.
  EXPECT_NEAR(ctl->MoveSpeed, 0.21f, 1e-5f);
  EXPECT_NEAR(CarPos().z, 0.21f * 0.02f, 1e-6f);
  EXPECT_FLOAT_EQ(ctl->timer, 0.0f);
  Steps(99);
  EXPECT_NEAR(ctl->MoveSpeed, 3.5f, 0.01f);  // time constant about a third of a second
}

TEST_F(CarMotionTest, PivotComingAbeamArmsTheTurn) {
  MakeCar();
  Global::Instance()->IsStartGame = true;
  ctl->MoveSpeed = 3.5f;
  GameObject* pivot = GameObject::Create("Pivot");
  pivot->transform()->SetPosition(Vector3(2.5f, 0, 1.0f));  // ahead and to the right
  ctl->curTurnPoint = pivot;
  auto off = [&](Vector3 at) { return math::Angle(Vector3(0, 0, 1), math::Normalize(Vector3(2.5f, 0, 1.0f) - at)); };
  Vector3 before = CarPos(), beforeThat = before;
  int steps = 0;
  while (ctl->State() == SteeringState::Straight && steps < 100) {
    beforeThat = before;
    before = CarPos();
    Steps(1);
    ++steps;
  }
  ASSERT_EQ(ctl->State(), SteeringState::InCurve);  // not held: runs on past the pivot
  // Armed in the first step that began with the pivot 85 degrees or more off the heading.
  EXPECT_GE(off(before), 85.0f);
  EXPECT_LT(off(beforeThat), 85.0f);
}

// Releasing (or holding) inside a curve exit, the car stopped on the exit line.
struct ExitCase {
  const char* what;
  bool right;
  float heading;  // car yaw; the exit faces 90 (right curve) or 270 (left curve)
  bool holding;
  bool turningAndSwingBefore;
  bool swings;
  float outAngle;  // after the swing starts (sign included)
};

class CarExitTest : public CarFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CarExitTest, ExitRules) {
  const ExitCase& c = GetParam();
  MakeCar(Vector3(0.0f), c.heading);
  GameObject* pivot = GameObject::Create("Pivot");
  Trigger("SwingPoint", "SwingPoint", nullptr, Vector3(0.0f), c.right ? 90.0f : 270.0f, Vector3(1.8f, 1, 0.6f));
  ctl->curTurnPoint = pivot;
  ctl->turnDire = c.right ? TD::right : TD::left;
  ctl->canTurn = true;
  ctl->isTurning = c.holding;
  ctl->turningAndSwing = c.turningAndSwingBefore;
  Steps(1);
  // Holding through the exit keeps circling; a release that does not swing waits for a new hold.
  const SteeringState after = c.swings    ? SteeringState::Swinging
                              : c.holding ? SteeringState::Drifting
                                          : SteeringState::ExitReleased;
  EXPECT_EQ(ctl->State(), after) << SteeringStateName(ctl->State());
  if (c.swings) {
    EXPECT_NEAR(ctl->outAngle, c.outAngle, 1e-3f);
    EXPECT_EQ(ctl->turnDire, TD::none);
    EXPECT_FALSE(ctl->curTurnPoint);
  } else {
    EXPECT_TRUE(ctl->curTurnPoint);
  }
  EXPECT_NEAR(math::Yaw(GameObject::Find("CarDireObj")->transform()->rotation()), c.right ? 90.0f : 270.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarExitTest,
    ::testing::Values(ExitCase{"right past the road: uncapped", true, 115.0f, false, false, true, -25.0f},
                      ExitCase{"right under by 7.9", true, 82.1f, false, false, true, -7.9f},
                      ExitCase{"right exactly aligned", true, 90.0f, false, false, true, 0.0f},
                      ExitCase{"right under by 8.1: no swing", true, 81.9f, false, false, false, 0.0f},
                      ExitCase{"left past the road", false, 250.0f, false, false, true, 20.0f},
                      ExitCase{"left under by 10: no swing", false, 280.0f, false, false, false, 0.0f},
                      ExitCase{"holding through the exit keeps turning", true, 115.0f, true, false, false, 0.0f},
                      ExitCase{"new hold after a missed exit: capped", true, 60.0f, true, true, true, -15.0f},
                      ExitCase{"new hold after a missed exit, small angle", false, 275.0f, true, true, true, 5.0f}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(CarMotionTest, SwingKeepsTheFirstHeadingDiesInASecondThenLocksToTheRoad) {
  MakeCar(Vector3(0.0f), 110.0f);
  GameObject::Find("CarDireObj")->transform()->SetEulerAngles(Vector3(0, 90, 0));
  ctl->turnDire = TD::right;
  ctl->outAngle = 20.0f;
  // Start the swing as a release past the road does.
  ctl->tempQ = car->transform()->rotation();
  ctl->radian = 0;
  ctl->radius = 1;
  ctl->outAngle = -20.0f;
  ctl->turnDire = TD::none;
  ctl->isSwing = true;
  Steps(1);
  EXPECT_NEAR(CarYaw(), 110.0f, 1e-3f);  // phase 0
  Steps(1);
  // A right-curve swing first yaws to the left of its base heading.
  EXPECT_LT(math::DeltaAngle(ctl->Mytemp, CarYaw()), -1.0f);
  EXPECT_NEAR(math::DeltaAngle(ctl->Mytemp, CarYaw()), std::sin(0.1f) * 0.8f * (1.0f - 0.020004f) * -20.0f, 1e-3f);
  Steps(47);
  EXPECT_GT(ctl->radius, 0.0f);  // after 49 steps
  Steps(1);
  EXPECT_FLOAT_EQ(ctl->radius, 0.0f);  // after 50 steps: about one second
  Steps(100);
  EXPECT_NEAR(CarYaw(), 90.0f, 0.05f);  // locked on the road direction
  EXPECT_EQ(ctl->State(), SteeringState::Swinging);  // the lock stays on until the next turn point
}

// The steering state each combination of the flags amounts to, in the physics step's order.
TEST_F(CarMotionTest, SteeringStateFollowsTheFlags) {
  MakeCar();
  struct Case {
    bool canTurn, isTurning, turningAndSwing, isSwing, isGobackToRoad;
    SteeringState state;
  };
  const Case cases[] = {
      {false, false, false, false, false, SteeringState::Straight},
      {false, true, false, false, false, SteeringState::Straight},  // held before a turn point
      {true, false, false, false, false, SteeringState::InCurve},
      {true, true, false, false, false, SteeringState::Drifting},
      {true, true, false, true, false, SteeringState::Drifting},  // a new curve before the lock ended
      {false, false, true, false, false, SteeringState::ExitReleased},
      {false, false, false, true, false, SteeringState::Swinging},
      {false, false, false, true, true, SteeringState::Swinging},
      {false, false, false, false, true, SteeringState::PullingToLine},
  };
  for (const Case& c : cases) {
    ctl->canTurn = c.canTurn;
    ctl->isTurning = c.isTurning;
    ctl->turningAndSwing = c.turningAndSwing;
    ctl->isSwing = c.isSwing;
    ctl->isGobackToRoad = c.isGobackToRoad;
    EXPECT_EQ(ctl->State(), c.state) << SteeringStateName(c.state) << " expected, got "
                                     << SteeringStateName(ctl->State());
  }
}

TEST_F(CarMotionTest, ResetCarPosPutsTheCarAtTheOriginAndClearsTheRun) {
  MakeCar(Vector3(3, 0, 7), 40.0f);
  GameObject* burst = GameObject::Create("Burst");
  ctl->explodeParticle = burst->AddComponent<ParticleSystem>();
  bool startShown = false;
  TrackHooks::Get().onSetStartTrackActive = [&](bool a) { startShown = a; };
  Global* g = Global::Instance();
  g->IsStartGame = true;
  g->CurLevelCurveNum = 9;
  g->CurLevelNum = 3;
  g->ContinueTime = 1;
  g->Heart = 2;
  g->CurColorId = 2;
  g->TrackDestoryNum = 4;
  g->Score = 12;
  g->IsStartTrackSplicing = true;
  ctl->isTurning = ctl->canTurn = ctl->isSwing = ctl->isCombo1 = ctl->isFeverModel = true;
  ctl->isCombo2 = true;
  ctl->MoveSpeed = 2.0f;
  ctl->ResetCarPos();
  EXPECT_TRUE(startShown);
  EXPECT_EQ(CarPos(), Vector3(0.0f));
  EXPECT_NEAR(math::Angle(car->transform()->forward(), math::kForward), 0.0f, 1e-3f);
  EXPECT_FALSE(ctl->isTurning || ctl->canTurn || ctl->isSwing || ctl->isCombo1 || ctl->isFeverModel);
  EXPECT_FALSE(g->IsStartGame || g->IsStartTrackSplicing);
  EXPECT_EQ(g->CurLevelCurveNum, -1);
  EXPECT_EQ(g->CurLevelNum, 0);
  EXPECT_EQ(g->TrackDestoryNum, 0);
  EXPECT_EQ(g->Heart, 0);
  EXPECT_EQ(g->CurColorId, 0);
  EXPECT_EQ(g->ContinueTime, 0);
  EXPECT_EQ(burst->transform()->position(), Vector3(9999.0f));
  // Left for the callers.
  EXPECT_EQ(g->Score, 12);
  EXPECT_TRUE(ctl->isCombo2);
  EXPECT_FLOAT_EQ(ctl->MoveSpeed, 2.0f);
}

TEST_F(CarMotionTest, StartFindsTheRigAndListsTheDriftSounds) {
  MakeCar();
  EXPECT_EQ(ctl->carObj.Get(), car);
  EXPECT_TRUE(ctl->carDire);
  EXPECT_TRUE(ctl->realLeftSkidGenerator && ctl->realRightSkidGenerator && ctl->leftRayPos && ctl->rightRayPos);
  auto& s = Global::Instance()->piaoyiSoundsList;
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[0], "23_piaoyi (1)");
  EXPECT_EQ(s[8], "23_piaoyi (9)");
  EXPECT_TRUE(GameObject::Find("Skid Trails Left") && GameObject::Find("Skid Trails Right"));
  EXPECT_FALSE(ctl->isShowGuidance);  // the fixture has finished the tutorial
}
