// Whole runs in the real "Game" scene, driven by input only: an endless run from the start button's
// path through several levels to the result, and a level from the shipped data to its end point.
#include <cstdio>
#include <vector>

#include "GameScene.hpp"
#include "TimeService.hpp"
#include "data/CheckPointClass.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/level/CheckPointPanels.hpp"
#include "engine/ui/Text.hpp"
#include "ui/level/CheckPointPanel.hpp"

using namespace engine;
using namespace e2e;

namespace {

std::string PieceName(GameObject* turnPoint) {
  Transform* piece = turnPoint ? turnPoint->transform()->parent() : nullptr;
  if (!piece) return "";
  std::string n = piece->gameObject()->name;
  if (auto at = n.find("(Clone)"); at != std::string::npos) n.erase(at);
  return n;
}

// Times (seconds after `start`) at which a counter first reached 1, 2, 3 … and a flag came up.
struct CountdownTimes {
  std::vector<double> numbers;
  std::vector<std::string> texts;  // what each number's pop-up reads
  double go = -1.0;
};

template <class Count>
CountdownTimes WatchCountdown(Count count, double start, double limit) {
  CountdownTimes c;
  const int base = count();
  while (Time::time - start < limit && !Global::Instance()->IsStartGame) {
    Engine::Get().Frame(1.0f / 60.0f);
    while (count() - base > static_cast<int>(c.numbers.size())) {
      c.numbers.push_back(Time::time - start);
      GameObject* pop = GameObject::Find("CountDownText(Clone)");
      auto* text = pop ? pop->GetComponent<ui::Text>() : nullptr;
      c.texts.push_back(text ? text->text : "<none>");
    }
  }
  if (Global::Instance()->IsStartGame) c.go = Time::time - start;
  return c;
}

void ExpectCountdown(const CountdownTimes& c) {
  const double frame = 1.0 / 60.0 + 1e-3;
  ASSERT_EQ(c.numbers.size(), 3u);
  EXPECT_NEAR(c.numbers[0], 0.5, frame);
  EXPECT_NEAR(c.numbers[1], 1.5, frame);
  EXPECT_NEAR(c.numbers[2], 2.5, frame);
  EXPECT_NEAR(c.go, 3.5, frame);
  EXPECT_EQ(c.texts, (std::vector<std::string>{"3", "2", "1"}));
}

class GameSceneTest : public GameScene {};

}  // namespace

TEST_F(GameSceneTest, EndlessRunFromTheStartThroughLevelsToTheResult) {
  // A player in Europe on a first launch, with the time service up: consent, then the sign-in.
  LocalHttpServer timeService;
  ServeTime(timeService);
  Global::Instance()->IsEurope = true;
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, seed);
  ap->autoRestart = false;
  Global* g = Global::Instance();
  CarControllTest* car = CarControllTest::Instance();
  RunningPanel* running = RunningPanel::Instance();
  ASSERT_TRUE(running);
  // The driver gives an age and accepts, closes the sign-in panel and taps start on the home
  // screen; the countdown runs from the frame the tap lands in, which brings up the run display.
  GameObject* display = running->transform()->GetChild(0)->gameObject();
  for (int i = 0; i < 600 && !display->activeSelf(); ++i) Frame();
  ASSERT_TRUE(display->activeSelf()) << "the driver did not get from the launch to a run";
  ASSERT_EQ(ap->runs, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GDPR"), 1);
  EXPECT_GE(PlayerPrefs::GetInt("PlayerAge"), 16);
  EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 100);
  ExpectCountdown(WatchCountdown([&] { return running->countDownsShown; }, Time::time, 5.0));

  // Drive until three levels are behind and every kind of curve has been met.
  std::set<std::string> kinds;
  const bool done = PlayUntil(
      [&] {
        if (GameObject* tp = car->curTurnPoint.Get()) kinds.insert(PieceName(tp));
        return car->stats.levelUps >= 3 && kinds.size() >= 8;
      },
      1200.0);
  const auto s = car->stats;
  std::printf("after %.0f s: levels %d curves %d perfect %d maxCombo %d fevers %d kinds %zu\n", Time::time,
              s.levelUps, s.curves, s.perfectTurns, s.maxCombo, s.fevers, kinds.size());
  EXPECT_TRUE(done);
  EXPECT_EQ(kinds.size(), 8u);
  EXPECT_EQ(s.crashes, 0);
  // The first curve teaches steering and counts none; the curve being driven may be short of its gate.
  EXPECT_GE(s.perfectTurns, s.curves - 2);
  EXPECT_GE(s.fevers, 1);
  EXPECT_GE(g->Score, s.curves - 1);  // the curve being driven may not have scored yet

  // The driver stops steering: the car meets a wall, the revive offer comes, the driver takes it.
  ap->steering = false;
  ASSERT_TRUE(PlayUntil([&] { return !g->IsStartGame; }, 60.0)) << "no wall met";
  EXPECT_EQ(car->stats.crashes, 1);
  ContinuePanel* revive = ContinuePanel::Instance();
  ASSERT_TRUE(revive);
  const double offered = SecondsUntil([&] { return revive->isOpen; }, 5.0);
  EXPECT_NEAR(offered, 1.0, 0.02);
  const int scoreAtCrash = g->Score;
  ASSERT_TRUE(PlayUntil([&] { return !revive->isOpen; }, 5.0)) << "the revive was not taken";
  GameObject* exit = car->swingPointObj.Get();
  ASSERT_TRUE(exit);
  EXPECT_LT(math::Distance(car->carObj->transform()->position(), exit->transform()->position()), 0.11f);
  // The run goes on from the last curve exit after the countdown, with its score kept.
  ASSERT_TRUE(PlayUntil([&] { return g->IsStartGame; }, 5.0));
  EXPECT_EQ(g->Score, scoreAtCrash);
  ASSERT_TRUE(PlayUntil([&] { return !g->IsStartGame; }, 60.0));
  EXPECT_EQ(car->stats.crashes, 2);
  // A second crash ends the run at the result.
  SettlementPanel* result = SettlementPanel::Instance();
  ASSERT_TRUE(result);
  EXPECT_NEAR(SecondsUntil([&] { return result->isOpen; }, 5.0), 1.0, 0.02);
  Play(3.0);
  EXPECT_TRUE(result->isOpen);
  EXPECT_FALSE(revive->isOpen);
  EXPECT_EQ(ap->runs, 1);
}

TEST_F(GameSceneTest, ShippedLevelFromItsStartToItsEndPoint) {
  CheckPointPanel* start = CheckPointPanel::Instance();
  ASSERT_TRUE(start);
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, seed);
  ap->autoRestart = false;
  Global* g = Global::Instance();
  CarControllTest* car = CarControllTest::Instance();
  ASSERT_EQ(g->CheckPointClssList.size(), 48u);
  const int id = 47;  // the last and fastest level
  const CheckPointClass& level = *g->CheckPointClssList[id];
  ap->startRun = [&] { start->OnExecuteStartGame(id); };
  Frame();
  ASSERT_EQ(ap->runs, 1);
  start->OnExecuteStartGame(id);  // a second click while it starts is refused
  EXPECT_EQ(start->clickTime, 2);
  // The track is laid at once; the level run display comes 0.8 s later with the countdown.
  EXPECT_EQ(g->CurCheckPointIdName, level.checkPointName());
  EXPECT_EQ(g->gameType, Global::GameType::CheckPointModel);
  EXPECT_FLOAT_EQ(g->MoveSpeed, level.MoveSpeed());
  EXPECT_EQ(static_cast<int>(g->heartPosList.size()), level.totalHeartNum());
  CheckPointRunningPanel* running = CheckPointRunningPanel::Instance();
  ASSERT_TRUE(running);
  EXPECT_NEAR(SecondsUntil([&] { return running->isOpen; }, 2.0), 0.8 - 1.0 / 60.0, 0.02);
  EXPECT_EQ(start->clickTime, 0);
  ExpectCountdown(WatchCountdown([&] { return running->countDownsShown; }, Time::time, 5.0));
  EXPECT_FALSE(g->IsPassLevel);

  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  ASSERT_TRUE(result);
  ASSERT_TRUE(PlayUntil([&] { return result->isOpen || car->stats.crashes > 0; }, 300.0));
  std::printf("level %s: %d/%d exits, perfect %d of %d, hearts %d of %d, max combo %d, %.0f s\n",
              level.checkPointName().c_str(), g->CurLevelHadPassTrackNums, g->CurLevelTrackNums,
              car->stats.perfectTurns, car->stats.curves, g->Heart, level.totalHeartNum(), g->CurMaxCombo,
              Time::time);
  EXPECT_EQ(car->stats.crashes, 0);
  EXPECT_TRUE(result->isOpen);
  EXPECT_TRUE(g->IsPassLevel);
  EXPECT_FALSE(running->isOpen);
  EXPECT_EQ(g->CurLevelHadPassTrackNums, g->CurLevelTrackNums);
  EXPECT_GE(g->CurMaxCombo, car->stats.curves - 1);  // every curve after the steering lesson
  Play(2.0);
  EXPECT_LT(car->MoveSpeed, 0.05f);  // stopped past the end point
}

TEST_F(GameSceneTest, LevelCrashOffersTheReviveAndTheRevivedCarFinishes) {
  CheckPointPanel* start = CheckPointPanel::Instance();
  ASSERT_TRUE(start);
  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, seed);
  ap->steering = false;
  ap->startRun = [&] { start->OnExecuteStartGame(0); };
  Global* g = Global::Instance();
  ASSERT_TRUE(PlayUntil([&] { return g->IsStartGame; }, 10.0));
  const bool crashed = PlayUntil([&] { return !g->IsStartGame; }, 60.0);
  ASSERT_TRUE(crashed) << "no wall met; t " << Time::time << " timeScale " << Time::timeScale << " pass " << g->IsPassLevel;
  CheckPointContinuePanel* revive = CheckPointContinuePanel::Instance();
  ASSERT_TRUE(revive);
  EXPECT_NEAR(SecondsUntil([&] { return revive->isOpen; }, 5.0), 1.0, 0.02);
  EXPECT_FALSE(CheckPointRunningPanel::Instance()->isOpen);
  EXPECT_FALSE(ContinuePanel::Instance()->isOpen);
  EXPECT_EQ(g->ContinueTime, 1);

  // The revive (pressed through the continue button's handler: the level revive screen has no
  // visible button yet) puts the car on the last exit and the level goes on at once.
  const int exitsAtCrash = g->CurLevelHadPassTrackNums;
  ap->steering = true;
  revive->OnContinueBtnClick();
  EXPECT_FALSE(revive->isOpen);
  EXPECT_TRUE(g->IsStartGame);
  EXPECT_TRUE(g->IsContinue);
  Play(0.5);
  EXPECT_EQ(g->CurLevelHadPassTrackNums, exitsAtCrash);  // standing on the exit does not count it again
  CheckPointSettlementPanel* result = CheckPointSettlementPanel::Instance();
  ASSERT_TRUE(result);
  ASSERT_TRUE(PlayUntil([&] { return result->isOpen || !g->IsStartGame; }, 300.0));
  EXPECT_TRUE(g->IsPassLevel);
  EXPECT_EQ(g->CurLevelHadPassTrackNums, g->CurLevelTrackNums);
}
