// Level mode as a player meets it, through play scripts on one install. The first launch: the
// mode switch, the level list of a fresh install, tile 1-1, its countdown, the autopilot clearing
// it, the passed result with its reward and the way back to the list, where the stars just earned
// have opened the next levels. The second launch, with nobody steering: level 1-2 from the list,
// a crash and the revive offer, the revive, a second crash, the failed result and home.
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptRun.hpp"

namespace {

const char* kPass = R"(# the first launch: the driver plays 1-1
# The mode is switched in the first frame, before the driver taps play on the home screen.
at 0 tap StartPanel/SetActive/BottomButton/GameTypeButton
wait until visible CheckPointPanel timeout 5
after 0.5 dump list.json
tap "CheckPointPanel/SetActive/Scroll View/Viewport/ContentRank1/Item1"
after 0.3 dump starting.json
wait until visible CheckPointRunningPanel timeout 5
after 1.0 dump countdown.json
wait until visible CheckPointSettlementPanel timeout 120
after 1.5 dump passed.json
tap CheckPointSettlementPanel/SetActive/PassCheckPoint/NextCheckPointButton
wait until visible CheckPointPanel timeout 5
after 0.5 dump list_after.json
after 0.1 quit
)";

const char* kFail = R"(# the second launch: nobody steers 1-2
at 0.5 tap StartPanel/SetActive/BottomButton/GameTypeButton
after 0.2 tap StartPanel/SetActive/BottomButton/StartGameButton
wait until visible CheckPointPanel timeout 5
after 0.5 dump list.json
tap "CheckPointPanel/SetActive/Scroll View/Viewport/ContentRank1/Item2"
wait until visible CheckPointContinuePanel timeout 60
after 0.5 dump revive_early.json
after 2.0 dump revive.json
tap CheckPointContinuePanel/SetActive/ContinueButton
wait until hidden CheckPointContinuePanel timeout 5
wait until visible CheckPointSettlementPanel timeout 60
after 1.0 dump failed.json
tap CheckPointSettlementPanel/SetActive/NotPassCheckPoint/HomePageButton
wait until visible StartPanel timeout 5
after 0.5 dump home.json
after 0.1 quit
)";

const std::string kTiles = "CheckPointPanel/SetActive/Scroll View/Viewport/ContentRank1/";

bool Visible(const nlohmann::json& dump, const std::string& screen) { return dump["screens"].value(screen, false); }
std::string Text(const nlohmann::json& dump, const std::string& path) { return dump["texts"].value(path, "<none>"); }
// The look of tile `item` ("Item2"): locked, offered, or open.
std::string Look(const nlohmann::json& dump, const std::string& item) {
  const auto& t = dump["texts"];
  if (t.contains(kTiles + item + "/LockStatus/NeedStarsText")) return "locked";
  if (t.contains(kTiles + item + "/UnlockStatus/NeedStarsText")) return "offered";
  return t.contains(kTiles + item + "/CheckPointName") ? "open" : "absent";
}

TEST(LevelRoad, FreshInstallClearsTheFirstLevelThenFailsTheSecondTwice) {
  const std::filesystem::path root = FreshDir("level_road");
  const std::filesystem::path data = root / "data";

  ScriptRun pass = RunScriptIn(root / "pass", data, kPass, "--headless --autoplay --seed 1");
  ASSERT_EQ(pass.exitCode, 0) << pass.err;
  EXPECT_EQ(pass.ErrCount("not done"), 0) << pass.err;

  auto list = pass.Dump("list.json");
  ASSERT_TRUE(list.is_object()) << pass.err;
  EXPECT_TRUE(Visible(list, "CheckPointPanel"));
  EXPECT_FALSE(Visible(list, "StartPanel"));
  EXPECT_EQ(list["game"]["gameType"], "CheckPointModel");
  EXPECT_EQ(Look(list, "Item1"), "open");
  EXPECT_EQ(Look(list, "Item2"), "offered");
  EXPECT_EQ(Text(list, kTiles + "Item2/UnlockStatus/DiamondUnlockButton/DiamondText"), "70");
  EXPECT_EQ(Look(list, "Item3"), "locked");
  EXPECT_EQ(Text(list, kTiles + "Item3/LockStatus/NeedStarsText"), "3");
  EXPECT_EQ(Text(list, kTiles + "Item3/LockStatus/HadStarsText"), "0");
  EXPECT_EQ(list["prefs"]["checkPointStars2"], -1);
  EXPECT_TRUE(list["buttons"].contains("CheckPointPanel/SetActive/CloseButton"));
  // The track is laid at once; the list gives way to the run display 0.8 s after the tap.
  auto starting = pass.Dump("starting.json");
  EXPECT_TRUE(Visible(starting, "CheckPointPanel"));
  EXPECT_FALSE(starting["buttons"]["CheckPointPanel/SetActive/CloseButton"].value("interactable", true));
  auto countdown = pass.Dump("countdown.json");
  EXPECT_TRUE(Visible(countdown, "CheckPointRunningPanel"));
  EXPECT_FALSE(Visible(countdown, "CheckPointPanel"));
  EXPECT_EQ(Text(countdown, "CheckPointRunningPanel/SetActive/LevelName"), "1-1");
  EXPECT_EQ(countdown["game"]["IsStartGame"], false);  // still counting down

  auto passed = pass.Dump("passed.json");
  ASSERT_TRUE(passed.is_object()) << pass.err;
  EXPECT_EQ(passed["game"]["IsPassLevel"], true);
  EXPECT_EQ(Text(passed, "CheckPointSettlementPanel/SetActive/PassCheckPoint/Title"), "LEVEL CLEAR");
  EXPECT_EQ(Text(passed, "CheckPointSettlementPanel/SetActive/PassCheckPoint/DiamondText"), "+20");
  EXPECT_EQ(passed["game"]["diamond"], 20);
  EXPECT_EQ(Text(passed, "CheckPointSettlementPanel/SetActive/PassCheckPoint/Combo/ComboValue"),
            std::to_string(passed["game"]["CurMaxCombo"].get<int>()));
  EXPECT_EQ(Text(passed, "CheckPointSettlementPanel/SetActive/PassCheckPoint/Heart/HeartValue"),
            std::to_string(passed["game"]["Heart"].get<int>()));
  EXPECT_TRUE(passed["buttons"].contains("CheckPointSettlementPanel/SetActive/PassCheckPoint/NextCheckPointButton"));
  EXPECT_FALSE(Visible(passed, "CheckPointContinuePanel"));

  // Back on the list the rank's stars have opened the levels they pay for.
  auto after = pass.Dump("list_after.json");
  ASSERT_TRUE(after.is_object()) << pass.err;
  EXPECT_TRUE(Visible(after, "CheckPointPanel"));
  const int stars = after["prefs"]["checkPointStars1"].get<int>();
  EXPECT_GE(stars, 1);
  EXPECT_EQ(Look(after, "Item2"), "open");  // 1-2 costs one star
  EXPECT_EQ(Look(after, "Item3"), stars >= 3 ? "open" : "offered");
  // The level list was saved with the rating when the list was shown again (the levels its stars
  // open are opened again from the stars at every showing).
  std::ifstream saved(data / "CheckPointJson.json");
  auto levels = nlohmann::json::parse(saved, nullptr, false);
  ASSERT_TRUE(levels.is_array());
  EXPECT_EQ(levels[0]["hadStars"], stars);

  ScriptRun fail = RunScriptIn(root / "fail", data, kFail, "--headless --seed 1");
  ASSERT_EQ(fail.exitCode, 0) << fail.err;
  EXPECT_EQ(fail.ErrCount("not done"), 0) << fail.err;
  auto list2 = fail.Dump("list.json");
  EXPECT_EQ(Look(list2, "Item2"), "open");  // kept by the save
  EXPECT_EQ(list2["game"]["diamond"], 20);
  // The first wall: the revive offer, its no-thanks coming after two seconds.
  auto early = fail.Dump("revive_early.json");
  ASSERT_TRUE(early.is_object()) << fail.err;
  EXPECT_TRUE(Visible(early, "CheckPointContinuePanel"));
  EXPECT_FALSE(early["buttons"].contains("CheckPointContinuePanel/SetActive/NoThanksButton"));
  auto revive = fail.Dump("revive.json");
  EXPECT_EQ(revive["game"]["ContinueTime"], 1);
  EXPECT_TRUE(revive["buttons"].contains("CheckPointContinuePanel/SetActive/ContinueButton"));
  EXPECT_TRUE(revive["buttons"].contains("CheckPointContinuePanel/SetActive/NoThanksButton"));
  EXPECT_EQ(Text(revive, "CheckPointContinuePanel/SetActive/Progress/Text"), "0%");
  EXPECT_FALSE(Visible(revive, "CheckPointRunningPanel"));
  // The second wall ends the level at the failed result: no reward, and home from there.
  auto failed = fail.Dump("failed.json");
  ASSERT_TRUE(failed.is_object()) << fail.err;
  EXPECT_EQ(failed["game"]["IsPassLevel"], false);
  EXPECT_EQ(Text(failed, "CheckPointSettlementPanel/SetActive/NotPassCheckPoint/Title"), "LEVEL FAILED");
  EXPECT_FALSE(failed["texts"].contains("CheckPointSettlementPanel/SetActive/PassCheckPoint/DiamondText"));
  EXPECT_EQ(failed["game"]["diamond"], 20);
  EXPECT_TRUE(failed["buttons"].contains("CheckPointSettlementPanel/SetActive/NotPassCheckPoint/HomePageButton"));
  auto home = fail.Dump("home.json");
  EXPECT_TRUE(Visible(home, "StartPanel"));
  EXPECT_FALSE(Visible(home, "CheckPointSettlementPanel"));
  EXPECT_EQ(home["game"]["IsStartGame"], false);
}

}  // namespace
