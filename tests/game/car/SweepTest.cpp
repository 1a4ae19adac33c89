// The good driver on every shipped level and on the first endless levels, input only: it must
// finish each of them at the level's own speed without touching a wall. A level it cannot finish
// is a fault of the data or of the pieces, not of this test.
#include <cstdio>
#include <string>

#include "RunWorld.hpp"
#include "data/CheckPointClass.hpp"
#include "ui/level/CheckPointPanels.hpp"
#include "ui/level/CheckPointPanel.hpp"

using namespace engine;
using namespace cartest;

namespace {

struct Drive {
  bool finished = false;
  int crashes = 0, curves = 0, perfectTurns = 0;
  double seconds = 0.0;
};

class SweepWorld : public RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    if (HasFatalFailure()) return;
    // A player past the steering tutorial, so that every curve can be a perfect turn.
    PlayerPrefs::SetInt("showGuidance_TapAndHolo", 1);
    PlayerPrefs::SetInt("showGuidance_KeepHoloing", 1);
    CarControllTest::Instance()->isShowGuidance = false;
    ap = Autopilot::Install(Autopilot::Skill::Good, 3);
    ap->autoRestart = false;
    ap->takeRevive = false;
    ap->startRun = [] {};  // each drive below starts its own run
    Frame();
  }
  static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
  // Plays until `done` holds, the car crashes or `limit` seconds of game time have passed.
  template <class Done>
  Drive PlayUntil(Done done, double limit) {
    auto& s = CarControllTest::Instance()->stats;
    const auto before = s;
    const double start = Time::time;
    bool started = false;
    Drive d;
    while (Time::time - start < limit) {
      Frame();
      started = started || Global::Instance()->IsStartGame;
      if (s.crashes > before.crashes) break;
      if (started && done()) {
        d.finished = true;
        break;
      }
    }
    d.crashes = s.crashes - before.crashes;
    d.curves = s.curves - before.curves;
    d.perfectTurns = s.perfectTurns - before.perfectTurns;
    d.seconds = Time::time - start;
    return d;
  }
  Autopilot* ap = nullptr;
};

class LevelSweep : public SweepWorld, public ::testing::WithParamInterface<int> {};
class EndlessSweep : public SweepWorld, public ::testing::WithParamInterface<int> {};

}  // namespace

// Every recipe a level may draw, each from a fresh start as the level list starts it.
TEST_P(LevelSweep, GoodDriverFinishesEveryRecipeOfTheLevelWithoutTouchingAWall) {
  Global* g = Global::Instance();
  const int id = GetParam();
  ASSERT_LT(id, static_cast<int>(g->CheckPointClssList.size()));
  CheckPointClass& level = *g->CheckPointClssList[id];
  const std::vector<int> recipes = level.TrackNums();
  for (int recipe : recipes) {
    SCOPED_TRACE("level " + level.checkPointName() + " recipe " + std::to_string(recipe));
    level.SetTrackNums({recipe});
    CarControllTest::Instance()->ResetCarPos();
    CheckPointPanel::Instance()->OnExecuteStartGame(id);
    Drive d = PlayUntil([&] { return CheckPointSettlementPanel::Instance()->isOpen; }, 600.0);
    std::printf("level %s recipe %d: %s in %.1f s, curves %d perfect %d (%d/%d exits)\n",
                level.checkPointName().c_str(), recipe, d.finished ? "finished" : "NOT finished", d.seconds,
                d.curves, d.perfectTurns, g->CurLevelHadPassTrackNums, g->CurLevelTrackNums);
    EXPECT_EQ(d.crashes, 0);
    EXPECT_TRUE(d.finished);
    EXPECT_TRUE(g->IsPassLevel);
    EXPECT_EQ(g->CurLevelHadPassTrackNums, g->CurLevelTrackNums);
    EXPECT_EQ(d.perfectTurns, d.curves);
    CheckPointSettlementPanel::Instance()->OnSetCheckPointSettlementPanelActive(false);
  }
  level.SetTrackNums(recipes);
}
INSTANTIATE_TEST_SUITE_P(Shipped, LevelSweep, ::testing::Range(0, 48));

// Endless level i with each of its recipes, entered as in a run: after level i - 1 and its
// level-up boost, and driven up to the slow-down point that lays level i + 1.
TEST_P(EndlessSweep, GoodDriverFinishesEveryRecipeOfTheLevelWithoutTouchingAWall) {
  Global* g = Global::Instance();
  const int i = GetParam();
  ASSERT_LT(i, static_cast<int>(g->LevelJsonDataList.size()));
  const int n = static_cast<int>(g->LevelJsonDataList.size());
  const std::vector<int> recipes = g->LevelJsonDataList[i].trackNums;
  for (int recipe : recipes) {
    SCOPED_TRACE("endless level " + std::to_string(i + 1) + " recipe " + std::to_string(recipe));
    g->LevelJsonDataList[i].trackNums = {recipe};
    CarControllTest::Instance()->ResetCarPos();
    g->CurLevelNum = i > 0 ? i - 1 : 0;
    Autopilot::StartEndlessRunLikeHome();
    const int next = (i + 1) % n;
    int laid = 0;  // levels laid since the start, seen as CurLevelNum moving on
    int last = g->CurLevelNum;
    const int want = i > 0 ? 2 : 1;
    Drive d = PlayUntil(
        [&] {
          if (g->CurLevelNum != last) {
            last = g->CurLevelNum;
            ++laid;
          }
          return laid >= want;
        },
        600.0);
    std::printf("endless %d recipe %d: %s in %.1f s, curves %d perfect %d\n", i + 1, recipe,
                d.finished ? "finished" : "NOT finished", d.seconds, d.curves, d.perfectTurns);
    EXPECT_EQ(d.crashes, 0);
    EXPECT_EQ(d.perfectTurns, d.curves);
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(g->CurLevelNum, (next + 1) % n);
    g->IsStartGame = false;
    CarTrackLink::Get().TrackDestoryMethod(2);
  }
  g->LevelJsonDataList[i].trackNums = recipes;
}
INSTANTIATE_TEST_SUITE_P(Shipped, EndlessSweep, ::testing::Range(0, 16));
