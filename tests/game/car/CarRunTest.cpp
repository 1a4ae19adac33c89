// One curve of a code-built track driven by input: the drift, skid marks, the exit swing and the
// crash when the player does not steer.
#include "CarTestRig.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;
using namespace cartest;

namespace {
class CarRunTest : public CarFixture {
 protected:
  void SetUp() override {
    CarFixture::SetUp();
    MakeCar(Vector3(0, 0, 0.2f));
    TrackBuilder b;
    b.Straight(3.0f);
    b.Curve(true, 90.0f);
    b.Straight(4.0f, true);
    ctl->skidTrailPrefab = std::make_shared<Prefab>("SkidMark", nlohmann::json{{"name", "SkidMark"}});
    ctl->explodeParticle = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    Global::Instance()->IsStartGame = true;
    ctl->MoveSpeed = 3.5f;
  }
  int Marks(const char* holder) { return GameObject::Find(holder)->transform()->childCount(); }
};
}  // namespace

TEST_F(CarRunTest, HoldAtTheTurnPointAndReleaseInTheExitDrivesTheCurve) {
  Hold();  // held early: nothing happens before the turn point arms the turn
  int steps = 0;
  while (ctl->State() == SteeringState::Straight && ++steps < 200) Steps(1);
  ASSERT_EQ(ctl->State(), SteeringState::Drifting);
  EXPECT_NEAR(CarPos().x, 0.0f, 1e-4f);  // drove straight until then
  EXPECT_FALSE(ctl->skidTrailLeft);
  Steps(1);
  EXPECT_NEAR(ctl->curRotateSpeed, 3.5f / math::Distance(CarPos(), Vector3(2.5f, 0, 3.0f)) * 1.002f, 0.02f);
  EXPECT_TRUE(ctl->leavingSkidTrail);
  ASSERT_TRUE(ctl->skidTrailLeft && ctl->skidTrailRight);
  EXPECT_EQ(ctl->skidTrailLeft->transform()->parent(), ctl->realLeftSkidGenerator->transform());
  // The skid generators sit just above the road surface.
  EXPECT_NEAR(ctl->realLeftSkidGenerator->transform()->position().y, -0.01f + 0.1f, 1e-3f);
  // Hold until the nose has come past the road direction inside the exit, then let go.
  steps = 0;
  while (++steps < 300) {
    Steps(1);
    const float yaw = CarYaw();
    if (yaw > 92.0f && yaw < 180.0f && CarPos().z > 5.0f) break;
  }
  Release();
  Steps(1);
  steps = 0;
  while (ctl->State() != SteeringState::Swinging && ++steps < 30) Steps(1);
  EXPECT_EQ(ctl->State(), SteeringState::Swinging);
  EXPECT_LT(ctl->outAngle, 0.0f);  // right curve
  EXPECT_EQ(Global::Instance()->Score, 1);
  EXPECT_EQ(Global::Instance()->Combo, 1);
  // Both marks left on the road in the same step, gone ten seconds later.
  EXPECT_FALSE(ctl->skidTrailLeft);
  EXPECT_EQ(Marks("Skid Trails Left"), 1);
  EXPECT_EQ(Marks("Skid Trails Right"), 1);
  Steps(60);
  EXPECT_NEAR(CarYaw(), 90.0f, 1.5f);
  EXPECT_EQ(ctl->stats.crashes, 0);
  Steps(445);
  EXPECT_EQ(Marks("Skid Trails Left"), 0);
  EXPECT_EQ(Marks("Skid Trails Right"), 0);
}

TEST_F(CarRunTest, NotSteeringHitsTheWallAndStopsTheRun) {
  int steps = 0;
  while (Global::Instance()->IsStartGame && ++steps < 400) Steps(1);
  ASSERT_FALSE(Global::Instance()->IsStartGame);
  EXPECT_EQ(ctl->stats.crashes, 1);
  EXPECT_FLOAT_EQ(ctl->MoveSpeed, 0.0f);
  EXPECT_TRUE(ctl->leavingSkidTrail);
  EXPECT_TRUE(ctl->explodeParticle->isPlaying());
  EXPECT_LT(math::Distance(ctl->explodeParticle->transform()->position(), CarPos()), 0.6f);
  const Vector3 stopped = CarPos();
  Steps(10);
  EXPECT_EQ(CarPos(), stopped);
  EXPECT_EQ(ctl->stats.crashes, 1);  // touching the wall again while stopped changes nothing
  // A hold while no run is in progress lays no marks.
  Hold();
  Steps(3);
  EXPECT_FALSE(ctl->skidTrailLeft);
}
