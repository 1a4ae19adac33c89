/*
 * Exercises the shared DeviceServices against a scratch data folder: the sign-in gate on scores,
 * the order and size limit of a board, an unreadable board file and the delivery of toasts. The
 * fixture first points the persistent data path at its own folder and then drops the current
 * services, so the next Get() works from an empty folder. A test that wants a score kept has to
 * sign in first. The address check at the end needs none of this state and runs without the
 * fixture.
 */
#include "engine/platform/DeviceServices.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Debug.hpp"
#include "engine/platform/Application.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class DeviceServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart; ids get reused, so
    // leftovers are removed before the folder is made.
    dir = fs::temp_directory_path() / ("skid_devices_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    DeviceServices::Set(nullptr);
  }
  void TearDown() override {
    DeviceServices::Set(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(DeviceServicesTest, ScoresCountOnlyAfterSignInAndSortBestFirst) {
  auto& d = DeviceServices::Get();
  d.ReportScore("b", 10);
  EXPECT_TRUE(d.LocalBoard("b").empty());
  bool answered = false;
  d.SignIn([&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered);
  // The score refused before sign-in took no number, so the two 12s are orders 1 and 3 and the 7
  // is order 4.
  for (long long s : {12, 40, 12, 7}) d.ReportScore("b", s);
  d.ReportScore("other", 99);
  auto board = d.LocalBoard("b");
  ASSERT_EQ(board.size(), 4u);
  EXPECT_EQ(board[0].score, 40);
  EXPECT_EQ(board[1].score, 12);
  EXPECT_EQ(board[1].order, 1);  // the earlier of two equal scores first
  EXPECT_EQ(board[2].order, 3);
  EXPECT_EQ(board[3].score, 7);
  EXPECT_EQ(board[3].order, 4);  // the newest run
  EXPECT_EQ(d.LocalBoard("other").size(), 1u);
  // The board survives a restart of the services (it lives in the data folder).
  DeviceServices::Set(nullptr);
  // Calls Get() again instead of using d, which refers to the services dropped above.
  EXPECT_EQ(DeviceServices::Get().LocalBoard("b").size(), 4u);
}

TEST_F(DeviceServicesTest, FullBoardKeepsTheNewestRun) {
  auto& d = DeviceServices::Get();
  d.SignIn(nullptr);
  for (int i = 0; i < 60; ++i) d.ReportScore("b", 100 + i);
  // The lowest of 61 runs would be cut if score alone decided; it must take the last of the 50
  // places. Its order of 61 shows that numbering counts runs, not the entries kept.
  d.ReportScore("b", 1);
  auto board = d.LocalBoard("b");
  ASSERT_EQ(board.size(), 50u);
  EXPECT_EQ(board.front().score, 159);
  EXPECT_EQ(board.back().score, 1);
  EXPECT_EQ(board.back().order, 61);
}

TEST_F(DeviceServicesTest, BrokenBoardFileIsKeptAsideNotOverwritten) {
  // The array is never closed, so parsing must fail. The temporary stream closes at the end of the
  // statement, which puts the text on disk before the services look.
  std::ofstream(dir / "leaderboard.json") << "{\"b\": [";
  auto& d = DeviceServices::Get();
  d.SignIn(nullptr);
  LogCapture log;
  d.ReportScore("b", 5);
  EXPECT_TRUE(log.Contains("leaderboard.json cannot be read"));
  ASSERT_EQ(d.LocalBoard("b").size(), 1u);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir)) aside += e.path().filename().string().find(".bad") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST_F(DeviceServicesTest, FailedSignInKeepsNothingAndToastsReachThePresenter) {
  auto& d = DeviceServices::Get();
  d.signInSucceeds = false;
  // Starts as true, so a false afterwards proves the callback ran.
  bool answer = true;
  d.SignIn([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_FALSE(d.SignedIn());
  d.ReportScore("b", 5);
  EXPECT_TRUE(d.LocalBoard("b").empty());

  std::vector<std::pair<std::string, float>> shown;
  d.SetToastPresenter([&](const std::string& t, float s) { shown.emplace_back(t, s); });
  // The second argument picks a length and is not itself the time: 0 reaches the presenter as 2.0
  // and 1 as 3.5.
  d.Toast("Delete completed", 0);
  d.Toast("connection failure", 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::pair<std::string, float>{"Delete completed", 2.0f}));
  EXPECT_EQ(shown[1].second, 3.5f);
  EXPECT_EQ(d.toasts, 2);
}

TEST(WebAddressTest, OnlyHttpAndHttpsWithAHost) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/policy", true}, {"http://a.b", true},      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},         {"https://", false},       {"http:///x", false},
      {"https://a b", false},                {"market://details?id=x", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(IsWebAddress(url), ok) << url;
}

}  // namespace
