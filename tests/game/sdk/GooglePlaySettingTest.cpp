/*
 * Checks how leaderboard presses and score reports depend on the sign-in, using the default device
 * services with their local board instead of a phone. The fixture picks a temporary data folder
 * and resets the services before it starts the engine, and a presenter writes down which boards
 * were opened. The tests then read the component's flags, the toast count, the opened list and the
 * local board.
 */
#include "sdk/GooglePlaySetting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Core.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DeviceServices.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class GooglePlaySettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("skid_gps_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    DeviceServices::Set(nullptr);
    // The presenter captures the fixture, which is why TearDown resets the services again before
    // the fixture is gone.
    DeviceServices::Get().SetLeaderboardPresenter([this](const std::string& id) { opened.push_back(id); });
    Engine::Get().Init();
    gps = GameObject::Create("GooglePlaySetting")->AddComponent<GooglePlaySetting>();
    gps->leader_board_id = {"endless"};
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    DeviceServices::Set(nullptr);
    fs::remove_all(dir);
  }
  DeviceServices& d() { return DeviceServices::Get(); }
  fs::path dir;
  GooglePlaySetting* gps = nullptr;
  std::vector<std::string> opened;
};

// The sign-in answers within the call here, so a single press both signs in and opens the board.
TEST_F(GooglePlaySettingTest, RankButtonSignsInAndOpensTheBoard) {
  EXPECT_EQ(GooglePlaySetting::Instance(), gps);
  gps->ShowLeaderBoard(0);
  EXPECT_TRUE(gps->google_success);
  EXPECT_EQ(opened, std::vector<std::string>{"endless"});
  gps->UpdateLeaderBoard(0, 31);
  ASSERT_EQ(d().LocalBoard("endless").size(), 1u);
  EXPECT_EQ(d().LocalBoard("endless")[0].score, 31);
}

TEST_F(GooglePlaySettingTest, DisabledOrNegativeIndexDoesNothing) {
  struct Case {
    bool disable;
    // Each row trips one condition alone: disabled with a valid index, then enabled with a
    // negative one.
    int index;
  } cases[] = {{true, 0}, {false, -1}};
  for (auto c : cases) {
    gps->disable = c.disable;
    gps->ShowLeaderBoard(c.index);
    gps->UpdateLeaderBoard(c.index, 5);
    EXPECT_FALSE(gps->update_login);
    EXPECT_FALSE(d().SignedIn());
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(d().toasts, 0);
  EXPECT_TRUE(d().LocalBoard("endless").empty());
}

TEST_F(GooglePlaySettingTest, FailedSignInToastsEachTimeAndScoresWaitForALaterSignIn) {
  d().signInSucceeds = false;
  gps->UpdateLeaderBoard(0, 10);  // starts the one sign-in a score report may start
  gps->UpdateLeaderBoard(0, 11);  // no second sign-in from a report
  EXPECT_EQ(d().toasts, 1);
  EXPECT_EQ(d().lastToast, "connection failure");
  gps->ShowLeaderBoard(0);  // the rank button tries again every time
  gps->ShowLeaderBoard(0);
  // One toast from the first report and one from each of the two presses make three; the second
  // report adds none.
  EXPECT_EQ(d().toasts, 3);
  EXPECT_FALSE(gps->google_success);
  EXPECT_TRUE(opened.empty());

  d().signInSucceeds = true;
  gps->ShowLeaderBoard(0);
  EXPECT_EQ(opened.size(), 1u);
  gps->UpdateLeaderBoard(0, 12);
  auto board = d().LocalBoard("endless");
  // One entry means that the 10 and 11 reported while signed out left none of their own.
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, 12);
}

}  // namespace
