/*
 * Drives the leaderboard panel and the on-screen toast through a simulated home screen. Scores go
 * in through GooglePlaySetting, a tap on the home screen's rank button opens the panel, and the
 * checks compare its recorded rows with the texts and marks on screen. The toast test needs no
 * panel: it counts toast objects at the scene root frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceServices.hpp"
#include "game/ui/ScreensWorld.hpp"
#include "sdk/AndroidToast.hpp"
#include "sdk/GooglePlaySetting.hpp"
#include "sdk/LeaderboardPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {

class LeaderboardPanelTest : public uitest::ScreensWorld {
 protected:
  void SetUp() override {
    // Device services are static, so they are cleared before the world is built and again after it
    // is torn down; nothing set by another test carries over.
    DeviceServices::Set(nullptr);
    ScreensWorld::SetUp();
    auto* gps = GameObject::Create("GooglePlaySetting")->AddComponent<GooglePlaySetting>();
    // Index 0 of this list is the board the tests report to with UpdateLeaderBoard(0, score).
    gps->leader_board_id = {"endless"};
  }
  void TearDown() override {
    ScreensWorld::TearDown();
    DeviceServices::Set(nullptr);
  }
  LeaderboardPanel* board() { return LeaderboardPanel::Instance(); }
  GameObject* Row(const std::string& name) { return Part(board(), ("SetActive/Card/Rows/" + name).c_str()); }
  void OpenFromHome() {
    Tap(Part(StartPanel::Instance(), "SetActive/TopImg/RankButton"));
    Play(0.4);
  }
};

TEST_F(LeaderboardPanelTest, TheRankButtonShowsTheBestRunsWithTheNewestMarked) {
  ASSERT_TRUE(board());
  OpenFromHome();  // signs in; nothing reported yet
  EXPECT_TRUE(board()->IsContentActive());
  EXPECT_TRUE(board()->rowsShown.empty());
  EXPECT_TRUE(Part(board(), "SetActive/Card/Empty")->activeSelf());
  EXPECT_FALSE(Row("Row0")->activeSelf());
  Tap(Part(board(), "SetActive/Card/CloseButton"));
  Play(0.4);
  EXPECT_FALSE(board()->IsContentActive());

  for (int s : {40, 95, 12}) GooglePlaySetting::Instance()->UpdateLeaderBoard(0, s);
  OpenFromHome();
  EXPECT_EQ(board()->boardShown, "endless");
  // Rows are sorted by score, not by order of reporting; the star follows the last report, 12,
  // which ranks third and so sits in Row2.
  EXPECT_EQ(board()->rowsShown, (std::vector<std::string>{"1 95", "2 40", "3 12 *"}));
  EXPECT_EQ(TextOf(board(), "SetActive/Card/Rows/Row0/Score"), "95");
  EXPECT_EQ(TextOf(board(), "SetActive/Card/Rows/Row2/Rank"), "3.");
  EXPECT_FALSE(Part(board(), "SetActive/Card/Rows/Row0/New")->activeSelf());
  EXPECT_TRUE(Part(board(), "SetActive/Card/Rows/Row2/New")->activeSelf());
  EXPECT_FALSE(Row("Row3")->activeSelf());
  EXPECT_FALSE(Row("YourRun")->activeSelf());
  EXPECT_FALSE(Part(board(), "SetActive/Card/Empty")->activeSelf());
}

TEST_F(LeaderboardPanelTest, ARunBelowTheBestTenStillGetsItsLine) {
  // Twelve runs, 100 to 111, push the later 5 to rank 13: ten top rows plus its own line make 11.
  for (int s = 100; s < 112; ++s) GooglePlaySetting::Instance()->UpdateLeaderBoard(0, s);
  GooglePlaySetting::Instance()->UpdateLeaderBoard(0, 5);
  OpenFromHome();
  ASSERT_EQ(board()->rowsShown.size(), 11u);
  EXPECT_EQ(board()->rowsShown.front(), "1 111");
  EXPECT_EQ(board()->rowsShown.back(), "13 5 *");
  EXPECT_TRUE(Row("YourRun")->activeSelf());
  EXPECT_EQ(TextOf(board(), "SetActive/Card/Rows/YourRun/Rank"), "13.");
}

TEST_F(LeaderboardPanelTest, AToastIsDrawnForItsTimeOneAtATime) {
  auto toasts = [] {
    int n = 0;
    for (const auto& r : Engine::Get().ActiveScene().roots()) n += r->name == "Toast";
    return n;
  };
  AndroidToast::Toast("first", AndroidToast::eLong);
  // The second toast replaces the first instead of queuing behind it.
  AndroidToast::Toast("Delete completed", AndroidToast::eShort);
  Frame();
  EXPECT_EQ(toasts(), 1);
  GameObject* card = GameObject::Find("Toast");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetComponentInChildren<ui::Text>()->text, "Delete completed");
  const float before = Time::timeScale;
  Time::timeScale = 0.0f;  // a stopped game clock does not hold a toast up
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(toasts(), 1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(toasts(), 0);
  // The time scale is static too, so it is put back for later tests.
  Time::timeScale = before;
}

}  // namespace
