// The endless result's records and reports: the achievement counters, the leaderboard while the
// network was there at start, the analytics of a first and a later result, the per-run frame
// rate, and the +100 diamonds button.
#include "ScreensWorld.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"
#include "ui/endless/DiamondPanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/ShowFPS.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace uitest;

namespace {

class SettlementPanelTest : public ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    // No steering hints: they stop time, and these runs are only the time between start and result.
    PlayerPrefs::SetInt("showGuidance_TapAndHolo", 1);
    PlayerPrefs::SetInt("showGuidance_KeepHoloing", 1);
    QIVAnalytics::ClearSent();
    QIVADHelper::Instance()->SetEnvReady(true);
    DeviceServices::Set(nullptr);
    GameObject* gs = GameObject::Create("GooglePlaySetting");
    gs->AddComponent<GooglePlaySetting>()->leader_board_id = {"board"};
    Frame();
  }
  void TearDown() override {
    QIVADHelper::Instance()->SetEnvReady(false);
    QIVAnalytics::ClearSent();
    Global::Instance()->NetConnect = false;
    ScreensWorld::TearDown();
  }
  static SettlementPanel* result() { return SettlementPanel::Instance(); }
  // A run's measures as the start button begins them (the car itself stays on the start piece),
  // then its result after `seconds`, with these run values.
  void RunToResult(int score, int maxCombo, int withoutPerfect, double seconds) {
    Global* g = Global::Instance();
    StartPanel* home = StartPanel::Instance();
    home->thisRoundGameTime.StartTimer(0);
    if (PlayerPrefs::GetInt("isFirstTimeStartGame") == 0) home->firstTimePlayGameTime.StartTimer(0);
    ShowFPS::Instance()->StartCountFps();
    home->OnSetStartPanelActive(false);
    Play(seconds);
    g->Score = score;
    g->CurMaxCombo = maxCombo;
    g->ScoreWithoutPrefectTurns = withoutPerfect;
    g->IsStartGame = false;
    QIVAnalytics::ClearSent();
    result()->OnSetSettlementPanelActive(true);
    Frame();  // the frame-rate meter closes the run's count
  }
  void Restart() {
    Play(0.5);
    Tap(Part(result(), "SetActive/RestartGameButton"));
    Play(0.5);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (const auto& e : QIVAnalytics::Sent()) n.push_back(e.name);
    return n;
  }
  static std::vector<int> ValuesOf(const std::string& name) {
    for (const auto& e : QIVAnalytics::Sent())
      if (e.name == name) return e.values;
    return {};
  }
};

TEST_F(SettlementPanelTest, FirstResultAndLaterResultsReportDifferently) {
  LogCapture log;
  RunToResult(12, 4, 0, 7.5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"00010 Eenless GameOver Times", "00012 First Eenless  GameOver Score",
                                               "00013 First Eenless  GameOver Time",
                                               "00012 First Eenless  GameOver Score", "Fps per Game"}));
  EXPECT_EQ(ValuesOf("00013 First Eenless  GameOver Time"), (std::vector<int>{7}));
  EXPECT_TRUE(log.Contains("第一次游戏时长00013：7"));
  EXPECT_EQ(PlayerPrefs::GetInt("isFirstTimeStartGame"), 1);
  // Both values of the frame-rate report: the frames a second over the run (60, truncated, so a
  // hair under is 59), and its whole seconds.
  auto fps = ValuesOf("Fps per Game");
  ASSERT_EQ(fps.size(), 2u);
  EXPECT_NEAR(fps[0], 59.5, 0.5);
  EXPECT_EQ(fps[1], 7);
  EXPECT_EQ(Global::Instance()->ThisRoundFPS, fps[0]);
  EXPECT_TRUE(log.Contains("00033打点FPS：" + std::to_string(fps[0]) + "这局时长：7"));

  Restart();
  RunToResult(3, 1, 2, 2.2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"00010 Eenless GameOver Times",
                                               "00012 First Eenless  GameOver Score", "Fps per Game"}));
  EXPECT_EQ(ValuesOf("00010 Eenless GameOver Times"), (std::vector<int>{3}));
  fps = ValuesOf("Fps per Game");
  ASSERT_EQ(fps.size(), 2u);
  EXPECT_EQ(fps[1], 2);
}

TEST_F(SettlementPanelTest, RecordsKeepTheirBestAndTheLastScore) {
  struct Case {
    int score, maxCombo, withoutPerfect;
    int best, single, exactly, fever, consecutive, withoutPerfectStored;
  } cases[] = {
      {30, 7, 0, 30, 30, 30, 2, 7, 0},   // combo 7 stores fever 2; 0 without-perfect leaves it
      {10, 3, 5, 30, 30, 10, 2, 7, 5},   // smaller runs keep the bests, the last score follows
      {41, 13, 4, 41, 41, 41, 4, 13, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    RunToResult(c.score, c.maxCombo, c.withoutPerfect, 1.0);
    EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), c.best);
    EXPECT_EQ(PlayerPrefs::GetInt("scoreInSingleRound"), c.single);
    EXPECT_EQ(PlayerPrefs::GetInt("exactilyScore"), c.exactly);
    EXPECT_EQ(PlayerPrefs::GetInt("feverMode"), c.fever);
    EXPECT_EQ(PlayerPrefs::GetInt("consecutivePerfectTurns"), c.consecutive);
    EXPECT_EQ(PlayerPrefs::GetInt("scoreWithoutPerfectTurns"), c.withoutPerfectStored);
    Restart();
  }
}

TEST_F(SettlementPanelTest, TheLeaderboardGetsTheScoreOnlyWithTheNetworkAtStart) {
  Global::Instance()->NetConnect = false;
  RunToResult(9, 0, 0, 1.0);
  EXPECT_TRUE(DeviceServices::Get().LocalBoard("board").empty());
  Restart();
  Global::Instance()->NetConnect = true;
  RunToResult(14, 0, 0, 1.0);
  auto board = DeviceServices::Get().LocalBoard("board");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, 14);
}

TEST_F(SettlementPanelTest, EveryPressAddsAHundredDiamonds) {
  PlayerPrefs::SetInt("diamond", 35);
  RunToResult(1, 0, 0, 1.0);
  Play(0.4);
  GameObject* add = Part(result(), "SetActive/WatchAdvAddDiamondButton");
  for (int press = 1; press <= 3; ++press) {
    Tap(add);
    EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 35 + 100 * press);
    EXPECT_EQ(TextOf(DiamondPanel::Instance(), "Text"), std::to_string(35 + 100 * press));
  }
}

TEST_F(SettlementPanelTest, FrameRateWindowAndRunCount) {
  ShowFPS* fps = ShowFPS::Instance();
  ASSERT_TRUE(fps);
  fps->isShowFps = true;
  Play(2.1);  // past the two-second window
  EXPECT_NEAR(fps->m_FPS, 60.0f, 0.5f);
  GameObject* label = Part(fps, "FPSLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(TextOf(fps, "FPSLabel").rfind("FPS: ", 0), 0u);
  EXPECT_NEAR(std::stof(TextOf(fps, "FPSLabel").substr(5)), 60.0f, 0.5f);
  fps->isShowFps = false;
  Frame();
  EXPECT_FALSE(label->activeSelf());
  // Frames with time stopped count, but add no time.
  fps->StartCountFps();
  Time::timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) Frame();
  Time::timeScale = 1.0f;
  Play(1.0);
  fps->StopCountFps();
  Frame();
  EXPECT_FALSE(fps->isStartCountFPs);
  EXPECT_NEAR(Global::Instance()->ThisRoundFPS, 89.5, 0.5);  // 90 frames over one second
  // A count closed with no time passed at all reports 0, not a division by zero.
  fps->StartCountFps();
  Time::timeScale = 0.0f;
  fps->StopCountFps();
  Frame();
  Time::timeScale = 1.0f;
  EXPECT_EQ(Global::Instance()->ThisRoundFPS, 0);
}

}  // namespace
