// Endless mode from launch to restart as a player meets it, through play scripts against a local
// time service: consent, the daily sign-in, the home screen, a run with its revive and result, the
// +100 diamonds and the way back home. Then later launches of the same install and a time service
// that fails in every way it can; and the headless summary, which does not depend on how slowly
// the service answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "ScriptRun.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

enum class Answer { Time, Garbage, Short, Error500, Stall };

// The time service the game asks, answering the machine's own clock unless told otherwise.
class TimeService {
 public:
  TimeService() {
    server_.server().Get("/cgi-bin/gts/time5a.pr", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      switch (answer.load()) {
        case Answer::Time: {
          const auto now = std::chrono::system_clock::now().time_since_epoch();
          res.set_content("a=" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
                          "text/plain");
          break;
        }
        case Answer::Garbage: res.set_content("a=<html>busy</html>", "text/html"); break;
        case Answer::Short: res.set_content("a", "text/plain"); break;
        case Answer::Error500: res.status = 500; break;
        case Answer::Stall: {
          // Held until the test lets go (or a minute passes): a game that waited for this
          // answer would still be running then.
          std::unique_lock lock(m_);
          cv_.wait_for(lock, std::chrono::seconds(60), [this] { return over_ || released_; });
          ++stallsAnswered;
          res.set_content("a=1703345678901", "text/plain");
          break;
        }
      }
    });
    server_.Start();
  }
  ~TimeService() {
    {
      std::lock_guard lock(m_);
      over_ = true;
    }
    cv_.notify_all();
    server_.Stop();
  }
  std::string Host() { return server_.Url(""); }
  // Lets the stalled answers go.
  void Release() {
    {
      std::lock_guard lock(m_);
      released_ = true;
    }
    cv_.notify_all();
  }
  std::atomic<Answer> answer{Answer::Time};
  std::atomic<int> requests{0};
  std::atomic<int> stallsAnswered{0};

 private:
  LocalHttpServer server_;
  std::mutex m_;
  std::condition_variable cv_;
  bool over_ = false;
  bool released_ = false;
};

const char* kRoad = R"(# launch to restart
at 0.5 dump consent.json
at 1.0 tap GDPRPanel/SetActive/BG/Slider
after 0.1 dump consent_age.json
tap GDPRPanel/SetActive/BG/AcceptButton
wait until visible DailySignPanel timeout 10
after 0.5 dump signin.json
tap DailySignPanel/SetActive/CloseButton
wait until hidden DailySignPanel timeout 10
after 0.5 dump home.json
tap StartPanel/SetActive/BottomButton/StartGameButton
wait until visible RunScreens/DiamondPanel/TapAndHolo_Obj timeout 30
down 540 960
wait until visible RunScreens/DiamondPanel/ReleaseNow_Obj timeout 30
up
after 0.8 dump run.json
wait until visible ContinuePanel timeout 120
after 3.0 dump revive.json
tap ContinuePanel/SetActive/ContinueButton
wait until hidden ContinuePanel timeout 5
after 0.5 dump revived.json
wait until visible SettlementPanel timeout 120
after 1.0 dump result.json
tap SettlementPanel/SetActive/WatchAdvAddDiamondButton
after 0.2 dump diamonds.json
tap SettlementPanel/SetActive/RestartGameButton
wait until visible StartPanel timeout 5
after 0.5 dump home_again.json
after 0.1 quit
)";

bool Visible(const nlohmann::json& dump, const std::string& screen) { return dump["screens"].value(screen, false); }

std::string Args(TimeService& time, const std::string& more = "") {
  return "--headless --seed 3 --set timeServiceHost=" + time.Host() + " " + more;
}

TEST(EndlessRoad, FromLaunchThroughConsentSignInARunItsReviveAndResultBackHome) {
  TimeService time;
  std::string args = Args(time, "--europe");
  std::string wrapper;
#ifdef STANDIN_SDK
  // With the stand-in SDK the analytics reach Java; it says the player is in Europe and echoes
  // every call it gets to stderr.
  args = Args(time, std::string("--set sdkClassPath=") + STANDIN_SDK);
  wrapper = "env SKID_STANDIN_EUROPE=1 SKID_STANDIN_ECHO=1";
#endif
  ScriptRun r = RunScript("road", kRoad, args, wrapper);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.ErrCount("not done"), 0) << r.err;

  auto consent = r.Dump("consent.json");
  ASSERT_TRUE(consent.is_object());
  EXPECT_TRUE(Visible(consent, "GDPRPanel"));
  EXPECT_EQ(consent["game"]["CanStartGame"], false);
  EXPECT_EQ(consent["texts"]["GDPRPanel/SetActive/BG/AgeText"], "0");
  EXPECT_EQ(consent["buttons"]["GDPRPanel/SetActive/BG/AcceptButton"]["interactable"], false);
  auto aged = r.Dump("consent_age.json");
  EXPECT_EQ(aged["texts"]["GDPRPanel/SetActive/BG/AgeText"], "50");
  EXPECT_EQ(aged["buttons"]["GDPRPanel/SetActive/BG/AcceptButton"]["interactable"], true);

  auto signin = r.Dump("signin.json");
  EXPECT_FALSE(Visible(signin, "GDPRPanel"));
  EXPECT_TRUE(Visible(signin, "DailySignPanel"));
  EXPECT_EQ(signin["game"]["CanStartGame"], false);
  EXPECT_EQ(signin["prefs"]["GDPR"], 1);
  EXPECT_EQ(signin["prefs"]["PlayerAge"], 50);
  EXPECT_EQ(signin["prefs"]["GiftID"], 1);
  EXPECT_EQ(signin["game"]["diamond"], 0);  // paid when the panel is closed
  EXPECT_TRUE(signin["texts"].contains("DailySignPanel/SetActive/BG/Day1/Signed/Reward"));
  EXPECT_FALSE(signin["texts"].contains("DailySignPanel/SetActive/BG/Day2/Signed/Reward"));

  auto home = r.Dump("home.json");
  EXPECT_TRUE(Visible(home, "StartPanel"));
  EXPECT_FALSE(Visible(home, "DailySignPanel"));
  EXPECT_EQ(home["game"]["CanStartGame"], true);
  EXPECT_EQ(home["game"]["diamond"], 100);
  EXPECT_EQ(home["buttons"]["StartPanel/SetActive/BottomButton/StartGameButton"]["interactable"], true);

  auto run = r.Dump("run.json");
  EXPECT_TRUE(Visible(run, "RunningPanel"));
  EXPECT_EQ(run["game"]["IsStartGame"], true);

  auto revive = r.Dump("revive.json");
  EXPECT_TRUE(Visible(revive, "ContinuePanel"));
  EXPECT_EQ(revive["game"]["IsStartGame"], false);
  EXPECT_EQ(revive["game"]["ContinueTime"], 1);
  EXPECT_TRUE(revive["buttons"].contains("ContinuePanel/SetActive/NoThanksButton"));
  const int score = revive["game"]["Score"];
  EXPECT_EQ(revive["game"]["bestScore"], score);  // saved as the offer opened
  auto revived = r.Dump("revived.json");
  EXPECT_TRUE(Visible(revived, "RunningPanel"));
  EXPECT_EQ(revived["game"]["Score"], score);

  auto result = r.Dump("result.json");
  EXPECT_TRUE(Visible(result, "SettlementPanel"));
  const int final = result["game"]["Score"];
  EXPECT_GE(final, score);
  EXPECT_EQ(result["prefs"]["bestScore"], final);
  EXPECT_EQ(result["prefs"]["exactilyScore"], final);
  EXPECT_EQ(result["prefs"]["isFirstTimeStartGame"], 1);
  EXPECT_EQ(result["texts"]["SettlementPanel/SetActive/ScoreText"], std::to_string(final));
  EXPECT_EQ(r.Dump("diamonds.json")["game"]["diamond"], 200);

  auto back = r.Dump("home_again.json");
  EXPECT_TRUE(Visible(back, "StartPanel"));
  EXPECT_FALSE(Visible(back, "SettlementPanel"));
  EXPECT_EQ(back["game"]["Score"], 0);
  EXPECT_EQ(back["texts"]["StartPanel/SetActive/TopImg/BestScoreText"], std::to_string(final));
  EXPECT_EQ(back["buttons"]["StartPanel/SetActive/BottomButton/StartGameButton"]["interactable"], true);
  EXPECT_EQ(time.requests.load(), 1);

#ifdef STANDIN_SDK
  for (const char* event : {"00027 Player Age, position_x_l=int:50", "00032 Accept GDPR", "00026 AgreeGDPR",
                            "00001 UI Home Show", "00008 Eenless Start Times", "00010 Eenless GameOver Times",
                            "00013 First Eenless  GameOver Time", "Fps per Game"}) {
    SCOPED_TRACE(event);
    EXPECT_GE(r.ErrCount(std::string("name_s=str:") + event), 1) << r.err;
  }
  EXPECT_EQ(r.ErrCount("name_s=str:00012 First Eenless  GameOver Score"), 2);  // twice on the first result
#endif
}

// A launch of the install in `dir` (its data folder reused), dumped once the launch has settled.
ScriptRun Relaunch(const std::filesystem::path& dir, const std::string& args) {
  ScriptRun r;
  r.dir = dir;
  std::ofstream(dir / "play.txt") << "at 1.0 dump launch.json\nafter 0.1 quit\n";
  // --verbose: the sign-in traces are read from stderr.
  GameRun g = RunGame(args + " --verbose --script " + QuoteArg((dir / "play.txt").string()) + " --data-dir " +
                          QuoteArg((dir / "data").string()),
                      dir / "stderr.txt");
  r.exitCode = g.exitCode;
  r.out = g.out;
  r.err = r.File("stderr.txt");
  return r;
}

TEST(EndlessRoad, LaterLaunchesAndEveryFaultOfTheTimeService) {
  TimeService time;
  const auto dir = FreshDir("relaunch");
  // First launch: outside Europe there is no dialog, the sign-in comes at once.
  ScriptRun first = Relaunch(dir, Args(time));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto one = first.Dump("launch.json");
  EXPECT_TRUE(Visible(one, "DailySignPanel"));
  EXPECT_EQ(one["prefs"]["GiftID"], 1);
  EXPECT_EQ(one["prefs"]["GDPR"], 1);
  // The same day again: no sign-in, play at once.
  ScriptRun again = Relaunch(dir, Args(time));
  auto two = again.Dump("launch.json");
  EXPECT_FALSE(Visible(two, "DailySignPanel"));
  EXPECT_EQ(two["game"]["CanStartGame"], true);
  EXPECT_EQ(two["prefs"]["GiftID"], 1);
  EXPECT_EQ(again.ErrCount("不能签到"), 1);
  // --offline asks nothing.
  const int asked = time.requests.load();
  ScriptRun offline = Relaunch(dir, Args(time, "--offline"));
  EXPECT_EQ(offline.Dump("launch.json")["game"]["CanStartGame"], true);
  EXPECT_EQ(time.requests.load(), asked);

  // Each fault on a fresh install: play within the timeout, nothing signed.
  struct Case {
    const char* what;
    Answer answer;
    bool refused;
  } cases[] = {{"garbage", Answer::Garbage, false},     {"short body", Answer::Short, false},
               {"error status", Answer::Error500, false}, {"stall", Answer::Stall, false},
               {"connection refused", Answer::Time, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time.answer = c.answer;
    const auto fresh = FreshDir(std::string("fault"));
    const std::string host = c.refused ? "http://127.0.0.1:1" : time.Host();
    ScriptRun r = Relaunch(fresh, "--headless --seed 3 --set timeServiceTimeoutSeconds=0.5 --set timeServiceHost=" + host);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = r.Dump("launch.json");
    EXPECT_EQ(d["game"]["CanStartGame"], true);
    EXPECT_FALSE(Visible(d, "DailySignPanel"));
    EXPECT_EQ(d["prefs"]["GiftID"], 0);
    EXPECT_EQ(r.ErrCount("不能签到"), 1);
    if (c.answer == Answer::Stall) {
      // The game ended while the answer was still held back, having given up at its own timeout
      // of half a second (as the request measured it, not the run: that is as slow as the
      // machine), well before the 3 s default.
      EXPECT_EQ(time.stallsAnswered.load(), 0);
      time.Release();
      const std::string mark = "timed out after ";
      const size_t at = r.err.find(mark);
      ASSERT_NE(at, std::string::npos) << r.err;
      const int waitedMs = std::atoi(r.err.c_str() + at + mark.size());
      EXPECT_GE(waitedMs, 500) << r.err;
      EXPECT_LT(waitedMs, 2500) << r.err;
    }
    std::filesystem::remove_all(fresh);
  }
  std::filesystem::remove_all(dir);
}

TEST(EndlessRoad, HeadlessSummaryDoesNotDependOnHowSlowlyTheServiceFails) {
  TimeService time;
  auto summaryWith = [&](Answer answer, const std::string& host) {
    time.answer = answer;
    const auto dir = FreshDir("determinism");
    GameRun g = RunGame("--headless --autoplay --seconds 20 --seed 4 --set timeServiceTimeoutSeconds=0.5"
                        " --set timeServiceHost=" + host + " --data-dir " + QuoteArg((dir / "data").string()),
                        dir / "stderr.txt");
    EXPECT_EQ(g.exitCode, 0);
    std::filesystem::remove_all(dir);
    nlohmann::json s = g.summary;
    for (const char* timing : {"wallSeconds", "rssKB", "frameCpuP50Us", "frameCpuP99Us", "frameCpuMaxUs", "startupMs"})
      s.erase(timing);
    return s;
  };
  const auto refused = summaryWith(Answer::Time, "http://127.0.0.1:1");
  const auto stalled = summaryWith(Answer::Stall, time.Host());
  ASSERT_TRUE(refused.is_object());
  EXPECT_GE(refused.value("runs", 0), 1);
  EXPECT_EQ(refused, stalled);
}

}  // namespace
