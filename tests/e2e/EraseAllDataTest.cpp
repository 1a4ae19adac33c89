// Erasing all data as a player in Europe does it: three launches build up progress (consent and
// the daily sign-in, a car bought and selected, a claimed achievement, a best score, diamonds,
// the stars of a level), the fourth opens the settings and erases. The game comes back at the
// consent dialog, and everything it shows, stores and keeps alive then is what a first launch
// on an empty data folder shows, stores and keeps alive.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "ScriptRun.hpp"
#include "support/LocalHttpServer.hpp"

namespace fs = std::filesystem;

namespace {

// The sign-in's time service, answering the machine's clock.
struct TimeService {
  TimeService() {
    server.server().Get("/cgi-bin/gts/time5a.pr", [](const httplib::Request&, httplib::Response& res) {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      res.set_content("a=" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()),
                      "text/plain");
    });
    server.Start();
  }
  ~TimeService() { server.Stop(); }
  LocalHttpServer server;
};

const char* kRow0 = "\"AchievementPanel/SetActive/Scroll View/Viewport/Content/AchievementItem0/UnlockBG/ClamButton\"";

// Consent at 50, the day's gift, then a car bought with diamonds and an achievement claimed.
const std::string kProgress = std::string() +
                              "at 0.5 drag 190 970 540 970 0.5\n"
                              "after 0.2 tap GDPRPanel/SetActive/BG/AcceptButton\n"
                              "wait until visible DailySignPanel timeout 10\n"
                              "after 0.5 tap DailySignPanel/SetActive/CloseButton\n"
                              "wait until hidden DailySignPanel timeout 10\n"
                              "after 0.5 prefs set diamond 5000\n"
                              "prefs set bestScore 15\n"
                              "prefs set scoreInSingleRound 12\n"
                              "tap StartPanel/SetActive/BottomButton/CollectButton\n"
                              "wait until visible CollectPanel timeout 5\n"
                              "after 1.0 tap CollectPanel/SetActive/NextButton\n"
                              "after 1.0 tap CollectPanel/SetActive/UnSelectUI/UnlockByDiamondButton\n"
                              "wait until visible CollectPanel/SetActive/SelectUI/SelectButton timeout 5\n"
                              "after 0.5 tap CollectPanel/SetActive/SelectUI/SelectButton\n"
                              "after 0.5 tap CollectPanel/SetActive/CloseButton\n"
                              "wait until visible StartPanel timeout 5\n"
                              "after 1.0 tap StartPanel/SetActive/BottomButton/AchievementButton\n"
                              "wait until visible AchievementPanel timeout 5\n"
                              "after 1.0 tap " + kRow0 + "\n" +
                              "after 0.3 tap AchievementPanel/SetActive/CloseButton\n"
                              "wait until visible StartPanel timeout 5\n"
                              "after 0.5 quit\n";

// The driver clears level 1-1.
const char* kLevel = R"(at 0 tap StartPanel/SetActive/BottomButton/GameTypeButton
wait until visible CheckPointPanel timeout 5
after 0.5 tap "CheckPointPanel/SetActive/Scroll View/Viewport/ContentRank1/Item1"
wait until visible CheckPointSettlementPanel timeout 120
after 1.5 tap CheckPointSettlementPanel/SetActive/PassCheckPoint/NextCheckPointButton
wait until visible CheckPointPanel timeout 5
after 0.5 quit
)";

const char* kErase = R"(at 1.0 dump before.json
tap StartPanel/SetActive/TopImg/SettingButton
wait until visible SettingPanel timeout 5
after 1.0 dump settings.json
tap SettingPanel/SetActive/EmptyDataButton
after 1.0 tap SettingPanel/SetActive/EmptyDataBoard/DeleteButton
wait until visible GDPRPanel timeout 10
after 3.0 dump erased.json
after 0.1 quit
)";

// Both dumps are taken three seconds after the consent dialog came up.
const char* kFresh = R"(wait until visible GDPRPanel timeout 10
after 3.0 dump fresh.json
after 0.1 quit
)";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(EraseAllData, InEuropeTheGameComesBackAsAFirstLaunchAtTheConsentDialog) {
  TimeService time;
  const std::string args = "--headless --seed 1 --europe --set timeServiceHost=" + time.server.Url("");
  const fs::path root = FreshDir("erase_all"), data = root / "data";

  ScriptRun progress = RunScriptIn(root / "progress", data, kProgress, args);
  ASSERT_EQ(progress.exitCode, 0) << progress.err;
  ScriptRun level = RunScriptIn(root / "level", data, kLevel, args + " --autoplay");
  ASSERT_EQ(level.exitCode, 0) << level.err;
  for (const char* save : {"CarCollectJson.json", "AchievementJson.json", "CheckPointJson.json"})
    EXPECT_TRUE(fs::exists(data / save)) << save;
  ScriptRun erase = RunScriptIn(root / "erase", data, kErase, args);
  ASSERT_EQ(erase.exitCode, 0) << erase.err;
  for (const ScriptRun* r : {&progress, &level, &erase}) EXPECT_EQ(r->ErrCount("not done"), 0) << r->err;

  // The progress the erase has to undo.
  const auto before = erase.Dump("before.json");
  ASSERT_TRUE(before.is_object());
  EXPECT_TRUE(before["screens"]["StartPanel"]);
  EXPECT_FALSE(before["screens"]["GDPRPanel"]);  // consent given on the first launch
  EXPECT_EQ(before["prefs"]["GDPR"], 1);
  EXPECT_EQ(before["prefs"]["GiftID"], 1);
  EXPECT_EQ(before["prefs"]["bestScore"], 15);
  EXPECT_EQ(before["prefs"]["curSelectCar"], 1);
  EXPECT_GT(before["prefs"]["diamond"].get<int>(), 4000);
  EXPECT_GE(before["prefs"]["checkPointStars1"].get<int>(), 1);
  const auto& p = before["progress"];
  EXPECT_EQ(p["cars"]["Normal_02"]["isGet"], 1);
  EXPECT_GE(p["levels"]["1-1"]["hadStars"].get<int>(), 1);
  EXPECT_EQ(p["achievements"]["1"]["status"], 4);  // claimed

  // The personalised-adverts switch is there for a player in Europe.
  const auto settings = erase.Dump("settings.json");
  EXPECT_TRUE(settings["buttons"].contains("SettingPanel/SetActive/PersonalizedADToggle")) << settings["buttons"].dump(1);
  const std::string log = Read(data / "skidline.log");
  EXPECT_NE(log.find("toast: Delete completed"), std::string::npos);

  const auto erased = erase.Dump("erased.json");
  ASSERT_TRUE(erased.is_object());
  EXPECT_TRUE(erased["screens"]["GDPRPanel"]);
  EXPECT_FALSE(erased["screens"]["SettingPanel"]);
  EXPECT_FALSE(erased["game"]["CanStartGame"]);

  const fs::path freshRoot = root / "fresh";
  ScriptRun fresh = RunScriptIn(freshRoot, freshRoot / "data", kFresh, args);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  auto first = fresh.Dump("fresh.json");
  ASSERT_TRUE(first.is_object());
  // Everything but the clock: screens, buttons, texts, preferences, the run values, the loaded
  // lists and the count of live objects, audio managers and playing sources.
  // Compared value by value ("/progress/lists/carColours"), so a difference names itself.
  auto after = erased;
  after.erase("clock");
  first.erase("clock");
  const auto a = after.flatten(), f = first.flatten();
  for (const auto& [key, value] : f.items()) EXPECT_EQ(a.value(key, nlohmann::json("<none>")), value) << key;
  for (const auto& [key, value] : a.items()) EXPECT_TRUE(f.contains(key)) << key << " only after the erase";

  // On disk: the same files, and the saves and preferences as a first launch writes them.
  std::set<std::string> names = FileNames(data), freshNames = FileNames(freshRoot / "data");
  EXPECT_EQ(names, freshNames);
  for (const std::string& name : freshNames) {
    if (name == "skidline.log" || name == "skidline.lock") continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(data / name), Read(freshRoot / "data" / name));
  }
  fs::remove_all(root);
}

}  // namespace
