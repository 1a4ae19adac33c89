#pragma once
// The launch screens (consent dialog and daily sign-in) over the run world's screens, with a
// local time service whose answer each test chooses.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

#include "game/ui/ScreensWorld.hpp"
#include "engine/platform/Settings.hpp"
#include "settings/GDPRPanel.hpp"
#include "signin/DailySignPanel.hpp"
#include "support/LocalHttpServer.hpp"

namespace launchtest {

// What the time service answers.
enum class Answer { Time, Garbage, Short, Error500, Stall };

class LaunchWorld : public uitest::ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    engine::Settings::Reset();
    server.server().Get("/cgi-bin/gts/time5a.pr", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      lastQuery = req.get_param_value("a");
      switch (answer.load()) {
        case Answer::Time: {
          const auto now = std::chrono::system_clock::now() + std::chrono::seconds(offsetSeconds.load());
          const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
          res.set_content("a=" + std::to_string(ms), "text/plain");
          break;
        }
        case Answer::Garbage: res.set_content("a=<html>busy</html>", "text/html"); break;
        case Answer::Short: res.set_content("a=", "text/plain"); break;
        case Answer::Error500:
          res.status = 500;
          res.set_content("a=1703345678901", "text/plain");  // a time, but with a failure status
          break;
        case Answer::Stall: {
          std::unique_lock lock(stallMutex);
          stallCv.wait_for(lock, std::chrono::seconds(5), [this] { return stallOver; });
          res.set_content("a=1703345678901", "text/plain");
          break;
        }
      }
    });
    server.Start();
    UseHost(server.Url(""));
    engine::Settings::Override("timeServiceTimeoutSeconds", "0.5");
  }
  void TearDown() override {
    {
      std::lock_guard lock(stallMutex);
      stallOver = true;
    }
    stallCv.notify_all();
    server.Stop();
    engine::Settings::Reset();
    ScreensWorld::TearDown();
  }
  static void UseHost(const std::string& host) { engine::Settings::Override("timeServiceHost", host); }

  // A launch of the game as far as these screens go: the previous launch's screens go and fresh
  // ones come, with the preferences as they stand.
  // `created` runs between the screens' creation and their first frame.
  void Launch(const std::function<void()>& created = nullptr) {
    if (launch) engine::Destroy(launch.Get());
    Frame();
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Scene/LaunchScreens");
    ASSERT_TRUE(prefab);
    launch = engine::Instantiate(prefab);
    if (created) created();
    Frame();
  }
  // Plays frames until a run may start or the sign-in panel waits for the player, at most
  // `wallSeconds` of real time (the time service answers in real time). False on the limit.
  bool SettleLaunch(double wallSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      if (Global::Instance()->CanStartGame || (sign() && sign()->IsShown())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Closes the panel as a player does; answers the diamonds held right after the tap.
  int CloseSignIn() {
    Play(0.35);  // the panel has slid in
    Tap(Part(sign(), "SetActive/CloseButton"));
    const int after = Diamonds();
    EXPECT_FALSE(Global::Instance()->CanStartGame);  // the panel is still sliding out
    Play(1.5 + 0.3 + 0.05);
    return after;
  }
  static DailySignPanel* sign() { return DailySignPanel::Instance(); }
  static GDPRPanel* consent() { return GDPRPanel::Instance(); }
  static int Diamonds() { return engine::PlayerPrefs::GetInt("diamond"); }

  LocalHttpServer server;
  std::atomic<Answer> answer{Answer::Time};
  std::atomic<long long> offsetSeconds{0};  // the service's clock against the device's
  std::atomic<int> requests{0};
  std::string lastQuery;
  engine::Ref<engine::GameObject> launch;
  std::mutex stallMutex;
  std::condition_variable stallCv;
  bool stallOver = false;
};

}  // namespace launchtest
