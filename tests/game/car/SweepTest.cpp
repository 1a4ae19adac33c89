// The good driver on every shipped level and on the first endless levels, input only: it must
// finish each of them at the level's own speed without touching a wall. A level it cannot finish
// is a fault of the data or of the pieces, not of this test.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/ScreensWorld.hpp"
#include "data/CheckPointClass.hpp"
#include "ui/endless/StartPanel.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"

using namespace engine;
using namespace cartest;

namespace {

struct Drive {
  bool finished = false;
  int crashes = 0, curves = 0, perfectTurns = 0;
  double seconds = 0.0;
};

class SweepWorld : public uitest::ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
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

// A player who has earned three stars on every level before level `GetParam()`: their save file
// and star totals are in the data folder when the game starts, so the level opens by its stars.
class LevelSweep : public SweepWorld, public ::testing::WithParamInterface<int> {
 protected:
  void BeforeLoad() override {
    const int id = GetParam();
    std::ifstream in(AssetRoot() + "/Configure/CheckPointJson.json");
    nlohmann::ordered_json levels = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_TRUE(levels.is_array());
    int rankStars[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < id && i < static_cast<int>(levels.size()); ++i) {
      levels[i]["hadStars"] = 3;
      levels[i]["status"] = 2;
      levels[i]["isPass"] = true;
      rankStars[levels[i]["rank"].get<int>()] += 3;
    }
    std::ofstream(dataDir / "CheckPointJson.json") << levels.dump(1);
    PlayerPrefs::SetInt("isFirstTimeLoadCheckPointData", 1);
    const int rank = id / 12 + 1;
    for (int r = 1; r <= 4; ++r)
      PlayerPrefs::SetInt("checkPointStars" + std::to_string(r), r == 1 || r <= rank ? rankStars[r] : -1);
  }
  // The tile of level `id` tapped on its rank's tab of the open list.
  void TapLevelTile(int id) {
    CheckPointPanel* list = CheckPointPanel::Instance();
    ASSERT_TRUE(list->isOpen);
    Tap(Part(list, ("SetActive/Rank" + std::to_string(id / 12 + 1) + "Toggle").c_str()));
    Frame();  // the tab's tiles check their stars
    ASSERT_EQ(Global::Instance()->CheckPointClssList[id]->status(), 2) << "level not open to this player";
    Tap(list->checkPointGOList[id].Get());
  }
};
class EndlessSweep : public SweepWorld, public ::testing::WithParamInterface<int> {};

}  // namespace

// Every recipe a level may draw, each started by tapping the level's tile: the first from the
// home screen in level mode, the next from the result's way back to the list.
TEST_P(LevelSweep, GoodDriverFinishesEveryRecipeOfTheLevelWithoutTouchingAWall) {
  Global* g = Global::Instance();
  const int id = GetParam();
  ASSERT_LT(id, static_cast<int>(g->CheckPointClssList.size()));
  CheckPointClass& level = *g->CheckPointClssList[id];
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  const std::vector<int> recipes = level.TrackNums();
  Play(0.4);  // the home screen's bars are in
  StartPanel* home = StartPanel::Instance();
  Tap(Part(home, "SetActive/BottomButton/GameTypeButton"));
  Tap(Part(home, "SetActive/BottomButton/StartGameButton"));
  Play(0.4);
  int starsEarned = 0;
  for (size_t k = 0; k < recipes.size(); ++k) {
    SCOPED_TRACE("level " + level.checkPointName() + " recipe " + std::to_string(recipes[k]));
    level.SetTrackNums({recipes[k]});
    TapLevelTile(id);
    if (HasFatalFailure()) break;
    EXPECT_EQ(g->CurCheckPointIdName, level.checkPointName());
    Drive d = PlayUntil([&] { return result->isOpen; }, 600.0);
    std::printf("level %s recipe %d: %s in %.1f s, curves %d perfect %d (%d/%d exits), stars %d\n",
                level.checkPointName().c_str(), recipes[k], d.finished ? "finished" : "NOT finished", d.seconds,
                d.curves, d.perfectTurns, g->CurLevelHadPassTrackNums, g->CurLevelTrackNums, result->starsShown);
    EXPECT_EQ(d.crashes, 0);
    EXPECT_TRUE(d.finished);
    EXPECT_TRUE(g->IsPassLevel);
    EXPECT_EQ(g->CurLevelHadPassTrackNums, g->CurLevelTrackNums);
    EXPECT_EQ(d.perfectTurns, d.curves);
    EXPECT_GE(result->starsShown, 1);
    starsEarned = std::max(starsEarned, result->starsShown);
    // Back to the list for the next recipe, once the result's buttons are up.
    Play(1.5);
    Tap(Part(result, "SetActive/PassCheckPoint/NextCheckPointButton"));
    Play(0.4);
  }
  EXPECT_EQ(level.hadStars(), starsEarned);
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
    TrackHooks::Get().TrackDestoryMethod(2);
  }
  g->LevelJsonDataList[i].trackNums = recipes;
}
INSTANTIATE_TEST_SUITE_P(Shipped, EndlessSweep, ::testing::Range(0, 16));
