// The daily sign-in against a local time service: the first sign-in, a second launch the same
// day, a launch after network midnight, device clocks that are off, the one week of rewards, and
// every way the service can fail, which must let play go on within the request's timeout.
#include <chrono>

#include "LaunchWorld.hpp"
#include "data/CarData.hpp"
#include "engine/core/Files.hpp"
#include "engine/platform/Application.hpp"
#include "ui/endless/RunningPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace launchtest;
using namespace std::chrono;

namespace {

constexpr long long kHour = 3600, kDay = 24 * kHour;

// Runs launches against a time service whose clock and answers each test sets, then checks the
// sign-in panel, the stored progress and whether play is released. GiftID counts the sign-ins
// made, and nextSignTime holds the midnight before which no further one is allowed. Launch starts
// the check, SettleLaunch waits for its outcome, and CloseSignIn pays the reward and lets play
// start. Preferences last from one launch to the next, so a loop of cases has to reset them
// itself.
class DailySignPanelTest : public LaunchWorld {
 protected:
  // Slots shown with the signed look, by day (1 to 5).
  std::vector<int> LitSlots() {
    std::vector<int> lit;
    for (int d = 1; d <= 5; ++d) {
      const std::string slot = "SetActive/BG/Day" + std::to_string(d);
      GameObject* signedLook = Part(sign(), (slot + "/Signed").c_str());
      GameObject* unsignedLook = Part(sign(), (slot + "/UnSigned").c_str());
      EXPECT_TRUE(signedLook && unsignedLook);
      // EXPECT_TRUE does not stop the function, so a missing part is skipped here before it would
      // be dereferenced.
      if (!signedLook || !unsignedLook) continue;
      // Exactly one of the two looks may be active in each slot.
      EXPECT_NE(signedLook->activeSelf(), unsignedLook->activeSelf()) << slot;
      if (signedLook->activeSelf()) lit.push_back(d);
    }
    return lit;
  }
  // Clears the sign-in progress and the diamonds only. Other preferences and the car save file
  // stay as they are.
  void FreshInstall() {
    for (const char* k : {"GiftID", "Week", "nextSignTime", "diamond"}) PlayerPrefs::DeleteKey(k);
  }
};

TEST_F(DailySignPanelTest, FirstSignInThenTheSameDayThenAfterNetworkMidnight) {
  LogCapture log;
  Launch();
  ASSERT_TRUE(SettleLaunch(2.0));
  ASSERT_TRUE(sign()->IsShown());
  EXPECT_FALSE(Global::Instance()->CanStartGame);
  EXPECT_EQ(lastQuery, "1");
  EXPECT_TRUE(log.Contains("调用签到检测"));
  Play(0.35);  // slid in
  EXPECT_EQ(sign()->transform()->localPosition(), Vector3(0.0f));
  EXPECT_EQ(LitSlots(), (std::vector<int>{1}));
  EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), 1);
  // The next sign-in is tied to the calendar day and not to 24 hours: signing at 23:50 allows
  // another ten minutes later.
  EXPECT_EQ(PlayerPrefs::GetString("nextSignTime"), signin::FormatTime(signin::NextMidnight(signin::DeviceNow())));
  EXPECT_EQ(Diamonds(), 0);  // paid on close
  // START does nothing while the panel is up.
  Tap(Part(StartPanel::Instance(), "SetActive/BottomButton/StartGameButton"));
  EXPECT_FALSE(Global::Instance()->IsStartGame);
  EXPECT_EQ(RunningPanel::Instance()->countDownsShown, 0);

  EXPECT_EQ(CloseSignIn(), 100);
  EXPECT_TRUE(Global::Instance()->CanStartGame);
  EXPECT_FALSE(Part(sign(), "SetActive")->activeSelf());
  EXPECT_TRUE(log.Contains("签到界面关闭"));

  // A second launch the same day.
  log.Clear();
  Launch();
  ASSERT_TRUE(SettleLaunch(2.0));
  EXPECT_TRUE(log.Contains("不能签到"));
  EXPECT_TRUE(Global::Instance()->CanStartGame);
  EXPECT_FALSE(sign()->IsShown());
  EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), 1);

  // The next day by the network's clock (the device's clock a whole day behind it).
  log.Clear();
  // A full day always passes the stored midnight, whatever the hour of the test, and the extra
  // minute keeps it clear of the boundary.
  offsetSeconds = kDay + 60;
  Launch();
  ASSERT_TRUE(SettleLaunch(2.0));
  ASSERT_TRUE(sign()->IsShown());
  Play(0.35);
  EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), 2);
  EXPECT_EQ(LitSlots(), (std::vector<int>{1, 2}));
  // The balance runs on: 100 from the first day plus 500 for the second.
  EXPECT_EQ(CloseSignIn(), 600);
}

TEST_F(DailySignPanelTest, DeviceClockOffTheNetworkTime) {
  struct Case {
    const char* what;
    long long serviceAhead;  // seconds the service's clock is ahead of the device's
    bool signedToday;        // a sign-in already made for today (by the network's date)
    // A gap of 3 h and 30 s is refused either way, while one of 59 min 30 s passes. Two days and
    // 30 s passes too, so the size of the gap alone does not decide.
    bool signs;
  } cases[] = {
      {"device 3 h ahead", -3 * kHour - 30, false, false},
      {"device 3 h behind", 3 * kHour + 30, false, false},
      {"device 1 h ahead", -kHour + 30, false, true},
      {"device 2 days ahead, new install", -2 * kDay - 30, false, true},
      {"device 2 days ahead, signed in today", -2 * kDay - 30, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshInstall();
    if (c.signedToday) {
      // Two days back on the network's calendar, the midnight that follows has already passed by
      // the device's clock. Refusing this case shows that the stored time is compared with the
      // network's.
      const auto net = signin::DeviceNow() + seconds(c.serviceAhead);
      PlayerPrefs::SetString("nextSignTime", signin::FormatTime(signin::NextMidnight(net)));
      PlayerPrefs::SetInt("GiftID", 1);
    }
    offsetSeconds = c.serviceAhead;
    LogCapture log;
    Launch();
    ASSERT_TRUE(SettleLaunch(2.0));
    EXPECT_EQ(sign()->IsShown(), c.signs);
    EXPECT_EQ(log.Contains("不能签到"), !c.signs);
    // A sign-in made earlier keeps its 1, a new one counts from 0 to 1, and a refusal leaves 0.
    EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), c.signedToday ? 1 : (c.signs ? 1 : 0));
    if (c.signs) CloseSignIn();
    EXPECT_TRUE(Global::Instance()->CanStartGame);
  }
}

TEST_F(DailySignPanelTest, FifthGivesTheCarSixthNothingSeventhFiveHundred) {
  Global* g = Global::Instance();
  std::shared_ptr<CarData> signCar;
  for (const auto& car : g->CarCollectDataList)
    if (car->UnlockType() == UnlockType::dailySign) signCar = car;
  ASSERT_TRUE(signCar) << "the shipped catalogue has a sign-in car";
  // The car must not be owned yet, or the check after the loop would prove nothing.
  ASSERT_EQ(signCar->IsGet(), 0);

  struct Case {
    int giftIdBefore, weekBefore;
    bool panel;
    std::vector<int> lit;
    int paid;
    // The fifth sign-in pays no diamonds because its reward is the car. The sixth shows no panel
    // but still raises GiftID to 6 and Week to 2. The seventh lights two slots and pays 500, like
    // day two.
    int weekAfter;
  } cases[] = {
      {4, 1, true, {1, 2, 3, 4, 5}, 0, 1},
      {5, 1, false, {}, 0, 2},
      {6, 2, true, {1, 2}, 500, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.giftIdBefore + 1);
    PlayerPrefs::SetInt("GiftID", c.giftIdBefore);
    PlayerPrefs::SetInt("Week", c.weekBefore);
    // With no stored midnight each launch may sign at once, so three sign-ins fit in one run.
    PlayerPrefs::DeleteKey("nextSignTime");
    // Starting from zero makes the balance after closing equal to this case's reward.
    PlayerPrefs::SetInt("diamond", 0);
    LogCapture log;
    Launch();
    ASSERT_TRUE(SettleLaunch(2.0));
    EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), c.giftIdBefore + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Week"), c.weekAfter);
    EXPECT_EQ(sign()->IsShown(), c.panel);
    if (!c.panel) {
      EXPECT_TRUE(log.Contains("只设置一周的签到"));
      EXPECT_TRUE(g->CanStartGame);
      continue;
    }
    Play(0.35);
    EXPECT_EQ(LitSlots(), c.lit);
    CloseSignIn();
    EXPECT_EQ(Diamonds(), c.paid);
  }
  EXPECT_EQ(signCar->IsGet(), 1);
  // The award is kept in the car catalogue's save file.
  std::string saved;
  ASSERT_TRUE(ReadWholeFile((dataDir / "CarCollectJson.json").string(), saved));
  bool savedAsOwned = false;
  // With exceptions switched off, bad JSON gives a discarded value that is no array, so the next
  // assertion reports it along with the file's text.
  auto cars = nlohmann::json::parse(saved, nullptr, false);
  ASSERT_TRUE(cars.is_array()) << saved;
  for (const auto& car : cars)
    if (car.value("carName", "") == signCar->CarName()) savedAsOwned = car.value("isGet", 0) == 1;
  EXPECT_TRUE(savedAsOwned) << saved;
}

TEST_F(DailySignPanelTest, EveryFaultLetsPlayGoOnWithinTheTimeout) {
  // The server runs just long enough to be given an address. Once it stops, nothing listens there
  // and connections are refused.
  LocalHttpServer closed;
  closed.Start();
  const std::string refused = closed.Url("");
  closed.Stop();
  struct Case {
    const char* what;
    Answer answer;
    bool refusedHost;
    const char* storedNext;  // nullptr: none stored
  } cases[] = {
      {"garbage", Answer::Garbage, false, nullptr},
      {"short body", Answer::Short, false, nullptr},
      {"error status", Answer::Error500, false, nullptr},
      {"connection refused", Answer::Time, true, nullptr},
      {"stall past the timeout", Answer::Stall, false, nullptr},
      {"stored time unreadable", Answer::Time, false, "next tuesday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshInstall();
    if (c.storedNext) PlayerPrefs::SetString("nextSignTime", c.storedNext);
    answer = c.answer;
    // Set for every case, so the one after the refused host goes back to the live server.
    UseHost(c.refusedHost ? refused : server.Url(""));
    LogCapture log;
    // A steady clock measures the real wait and is not moved by changes to the system time.
    const auto start = steady_clock::now();
    Launch();
    if (c.answer == Answer::Stall) {
      Frame();
      EXPECT_FALSE(Global::Instance()->CanStartGame);  // held while the answer is outstanding
    }
    // Both limits come to 0.9 s: this one on settling, the next on real time since before the
    // launch.
    ASSERT_TRUE(SettleLaunch(0.5 + 0.4));
    EXPECT_LT(duration<double>(steady_clock::now() - start).count(), 0.9);
    EXPECT_TRUE(Global::Instance()->CanStartGame);
    EXPECT_TRUE(log.Contains("不能签到"));
    EXPECT_FALSE(sign()->IsShown());
    // The unreadable stored time gets a good answer from the service and still must not count as a
    // sign-in.
    EXPECT_EQ(PlayerPrefs::GetInt("GiftID"), 0);
    EXPECT_EQ(Diamonds(), 0);
  }
}

TEST_F(DailySignPanelTest, NoNetworkMeansNoRequestAndPlayAtOnce) {
  Application::SetOffline(true);
  Launch();
  // The network is back right after the launch, so NetConnect must have been settled during it,
  // and no late request may follow in the half second played below.
  Application::SetOffline(false);
  EXPECT_FALSE(Global::Instance()->NetConnect);
  Frame();
  EXPECT_TRUE(Global::Instance()->CanStartGame);
  Play(0.5);
  EXPECT_EQ(requests.load(), 0);
  EXPECT_FALSE(sign()->IsShown());
}

}  // namespace
