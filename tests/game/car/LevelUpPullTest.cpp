// The pull back onto the road after a level-up, driven on the shipped level-up piece laid along
// each of the four world directions: it must behave the same whichever way the piece runs.
#include <cmath>

#include "RunWorld.hpp"

using namespace engine;
using namespace cartest;

namespace {
class LevelUpPullTest : public RunWorld {};
}  // namespace

TEST_F(LevelUpPullTest, PullsAcrossTheHeadingOnlyWhicheverWayThePieceRuns) {
  const struct {
    const char* what;
    float yaw;
  } axes[] = {{"+z", 0.0f}, {"-z", 180.0f}, {"+x", 90.0f}, {"-x", -90.0f}};
  CarControllTest* ctl = CarControllTest::Instance();
  Transform* car = ctl->carObj->transform();
  Global* g = Global::Instance();
  float firstEnd = 0.0f;
  for (size_t k = 0; k < std::size(axes); ++k) {
    SCOPED_TRACE(axes[k].what);
    // Far from the start piece, so nothing else is met.
    const Vector3 origin(400.0f * (k + 1), 0.0f, -300.0f);
    GameObject* piece = Instantiate(Resources::Load<Prefab>("Prefab/Track3/LevelUpTrack"));
    ASSERT_TRUE(piece);
    piece->transform()->SetPosition(origin);
    piece->transform()->SetEulerAngles(Vector3(0.0f, axes[k].yaw, 0.0f));
    const Vector3 heading = piece->transform()->forward();
    const Vector3 right = piece->transform()->right();

    // Entering at 5 units a second, 0.3 right of the centre line, facing along the piece.
    car->SetPosition(origin - heading * 0.5f + right * 0.3f);
    car->SetEulerAngles(Vector3(0.0f, axes[k].yaw, 0.0f));
    ctl->isSwing = false;
    ctl->isTurning = false;
    ctl->curTurnPoint.Reset();
    ctl->isGobackToRoad = false;
    ctl->MoveSpeed = 5.0f;
    g->MoveSpeed = 5.0f;
    g->TargetMoveSpeed = 5.0f;
    g->TrackDestoryNum = 0;
    g->IsStartGame = true;

    bool pulled = false;
    float worstAhead = 0.0f;  // along-heading distance per step beyond the car's own drive
    float worstBack = 0.0f;
    Vector3 last = car->position();
    float endOffset = 0.0f;
    for (int step = 0; step < 200; ++step) {
      Engine::Get().Frame(0.02f);  // one physics step
      const float ahead = math::Dot(car->position() - last, heading);
      const float drive = ctl->MoveSpeed * 0.02f;  // the forward step's own move
      worstAhead = std::max(worstAhead, ahead - drive);
      worstBack = std::max(worstBack, drive - ahead);
      last = car->position();
      if (ctl->isGobackToRoad) pulled = true;
      if (pulled && !ctl->isGobackToRoad) {  // the slow-down point ended the pull
        endOffset = math::Dot(car->position() - origin, right);
        break;
      }
    }
    ASSERT_TRUE(pulled);
    EXPECT_FALSE(ctl->isGobackToRoad) << "the slow-down point was never reached";
    EXPECT_LT(worstAhead, 1e-4f);  // never shoved along the road
    EXPECT_LT(worstBack, 1e-4f);   // nor held back
    EXPECT_GT(endOffset, 0.0f);
    EXPECT_LT(endOffset, 0.2f);    // re-centred from 0.3
    if (k == 0) firstEnd = endOffset;
    EXPECT_NEAR(endOffset, firstEnd, 1e-3f);
    DestroyImmediate(piece);
  }
  g->IsStartGame = false;
}
