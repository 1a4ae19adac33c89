// The driver on the generated pieces and the shipped levels, input only.
#include "RunWorld.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/SettlementPanel.hpp"

using namespace engine;
using namespace cartest;

namespace {
class AutopilotTest : public RunWorld {};
}  // namespace

TEST_F(AutopilotTest, GoodDriverPlaysEndlessLevelsWithPerfectTurnsAndNoCrash) {
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, 3);
  Play(150.0);
  const auto& s = CarControllTest::Instance()->stats;
  std::printf("curves %d perfect %d maxCombo %d fevers %d crashes %d levelUps %d diamonds %d score %d runs %d\n",
              s.curves, s.perfectTurns, s.maxCombo, s.fevers, s.crashes, s.levelUps, s.diamonds,
              Global::Instance()->Score, ap->runs);
  EXPECT_EQ(s.crashes, 0);
  EXPECT_EQ(ap->runs, 1);
  EXPECT_GE(s.levelUps, 3);
  EXPECT_GE(s.fevers, 1);
  EXPECT_GE(s.perfectTurns, s.curves - 3);  // the tutorial curve counts no perfect turn
  EXPECT_EQ(PlayerPrefs::GetInt("showGuidance_KeepHoloing"), 1);
}

TEST_F(AutopilotTest, WeakDriverMissesSomePerfectTurns) {
  Autopilot::Install(Autopilot::Skill::Weak, 5);
  Play(150.0);
  const auto& s = CarControllTest::Instance()->stats;
  std::printf("weak: curves %d perfect %d crashes %d levelUps %d\n", s.curves, s.perfectTurns, s.crashes, s.levelUps);
  EXPECT_GT(s.curves, 20);
  EXPECT_LT(s.perfectTurns, s.curves * 9 / 10);
  EXPECT_GT(s.perfectTurns, 0);
}

TEST_F(AutopilotTest, CrashOffersTheReviveOnceThenTheResultThenANewRun) {
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, 3);
  ap->buttonDelay = 2.0f;
  ap->steering = false;
  Global* g = Global::Instance();
  // Countdown: the run starts 3.5 s after the display is shown, which the driver's tap on start
  // does a few frames in (the button must be still, then press, then release).
  Play(3.45);
  EXPECT_FALSE(g->IsStartGame);
  Play(0.15);
  EXPECT_TRUE(g->IsStartGame);
  int guard = 0;
  while (g->IsStartGame && ++guard < 6000) Play(1.0 / 60.0);
  ASSERT_FALSE(g->IsStartGame) << "the car never met a wall";
  EXPECT_EQ(CarControllTest::Instance()->stats.crashes, 1);
  EXPECT_FLOAT_EQ(CarControllTest::Instance()->MoveSpeed, 0.0f);
  Play(0.98);
  EXPECT_FALSE(ContinuePanel::Instance()->isOpen);
  Play(0.05);
  EXPECT_TRUE(ContinuePanel::Instance()->isOpen);  // a second after the crash
  EXPECT_EQ(g->ContinueTime, 1);
  // The driver takes the revive: the car goes back to the last curve exit and counts down again.
  Play(2.1);
  EXPECT_FALSE(ContinuePanel::Instance()->isOpen);
  GameObject* swing = CarControllTest::Instance()->swingPointObj.Get();
  ASSERT_TRUE(swing);
  EXPECT_NEAR(CarControllTest::Instance()->carObj->transform()->position().y, swing->transform()->position().y + 0.1f, 1e-3f);
  guard = 0;
  while (!g->IsStartGame && ++guard < 600) Play(1.0 / 60.0);
  EXPECT_TRUE(g->IsStartGame);
  guard = 0;
  while (g->IsStartGame && ++guard < 6000) Play(1.0 / 60.0);
  EXPECT_EQ(CarControllTest::Instance()->stats.crashes, 2);
  Play(1.05);
  EXPECT_FALSE(ContinuePanel::Instance()->isOpen);
  EXPECT_TRUE(SettlementPanel::Instance()->isOpen);  // the second crash goes to the result
  // Restart resets the car and the driver starts the next run, once the home screen's buttons
  // have slid in (0.3 s).
  Play(2.1);
  EXPECT_FALSE(SettlementPanel::Instance()->isOpen);
  Play(0.4);
  EXPECT_EQ(ap->runs, 2);
  EXPECT_EQ(g->ContinueTime, 0);
}

// A revive is a fresh attempt: the weak driver draws a new plan for the curve it crashed in
// instead of making the same mistake there again.
TEST_F(AutopilotTest, WeakDriverTriesTheCurveAfreshAfterARevive) {
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Weak, 5);
  CarControllTest* car = CarControllTest::Instance();
  int lastCrashes = 0, revisits = 0, replanned = 0;
  Ref<GameObject> crashedIn;  // the curve of a crash that offered the revive
  int plansAtCrash = 0;
  // Until the car has been back at a revived crash's curve a few times (most crashes happen past
  // a curve's exit, whose revive starts after it), for at most an hour of play.
  for (int frame = 0; frame < 60 * 3600 && revisits < 3; ++frame) {
    Engine::Get().Frame(1.0f / 60.0f);
    if (crashedIn && Global::Instance()->IsStartGame && car->curTurnPoint.Get() == crashedIn.Get()) {
      ++revisits;  // revived and back at that curve
      if (ap->plansDrawn() > plansAtCrash) ++replanned;
      crashedIn.Reset();
    }
    if (car->stats.crashes == lastCrashes) continue;
    lastCrashes = car->stats.crashes;
    crashedIn.Reset();
    if (Global::Instance()->ContinueTime != 0) continue;  // this crash ends the run
    crashedIn = car->curTurnPoint.Get();
    plansAtCrash = ap->plansDrawn();
  }
  std::printf("weak: back at the curve of a revived crash %d times, with a new plan %d times\n", revisits,
              replanned);
  ASSERT_GE(revisits, 3);
  EXPECT_EQ(replanned, revisits);
}
