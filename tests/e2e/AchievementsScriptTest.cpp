// The achievement list as a player meets it: opened from home, a met achievement claimed, the
// current one skipped by advert presses, and both kept across a restart.
#include <gtest/gtest.h>

#include "ScriptRun.hpp"

namespace {

const char* kRow = "\"AchievementPanel/SetActive/Scroll View/Viewport/Content/AchievementItem";

TEST(AchievementsScript, ClaimAndSkipFromTheHomeScreenSurviveARestart) {
  // A best score of 15 meets "score 10 in one run" (single round 12) but not "best score 20",
  // which is then the current one, skipped by two advert presses.
  const std::string script = std::string() +
                             "at 0.2 prefs set bestScore 15\n"
                             "prefs set scoreInSingleRound 12\n"
                             "prefs set diamond 5\n"
                             "at 1.5 tap StartPanel/SetActive/BottomButton/AchievementButton\n"
                             "wait until visible AchievementPanel timeout 5\n"
                             "after 1.0 dump list.json\n" +
                             "tap " + kRow + "0/UnlockBG/ClamButton\"\n" +
                             "after 0.3 tap " + kRow + "1/ToBeUnlockBG/WatchAdvButton\"\n" +
                             "after 0.3 dump one_press.json\n" +
                             "tap " + kRow + "1/ToBeUnlockBG/WatchAdvButton\"\n" +
                             "after 0.3 dump skipped.json\n"
                             "tap AchievementPanel/SetActive/CloseButton\n"
                             "after 1.5 dump home.json\n";
  ScriptRun r = RunScript("achievements", script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.ErrCount("not done"), 0) << r.err;

  const auto list = r.Dump("list.json");
  ASSERT_TRUE(list.is_object());
  EXPECT_TRUE(list["screens"]["AchievementPanel"]);
  EXPECT_FALSE(list["screens"]["StartPanel"]);
  const std::string row0 = std::string(kRow + 1) + "0/";
  const std::string row1 = std::string(kRow + 1) + "1/";
  EXPECT_TRUE(list["buttons"].contains(row0 + "UnlockBG/ClamButton")) << list["buttons"].dump(1);
  // The first one was current when the list opened and became claimable on the redraw, so for
  // now none is current: the second stays locked until the claim hands over.
  EXPECT_FALSE(list["buttons"].contains(row1 + "ToBeUnlockBG/WatchAdvButton"));
  EXPECT_EQ(list["texts"][row1 + "LockBG/Text"], "LOCKED");
  EXPECT_EQ(list["texts"][row1 + "Cumulative/HadText"], "15");
  EXPECT_EQ(list["texts"][row1 + "Cumulative/NeedText"], "20");

  const auto press = r.Dump("one_press.json");
  EXPECT_EQ(press["prefs"]["diamond"], 15);  // 5 + the reward of 10
  EXPECT_EQ(press["texts"][row0 + "UnlockBG/FinishStatus/Text"], "DONE ✓");
  EXPECT_EQ(press["texts"][row1 + "ToBeUnlockBG/WatchAdvButton/HadAdvText"], "1");

  const auto skipped = r.Dump("skipped.json");
  EXPECT_FALSE(skipped["buttons"].contains(row1 + "ToBeUnlockBG/WatchAdvButton"));
  EXPECT_EQ(skipped["texts"][row1 + "SkipBG/Text"], "2");
  EXPECT_TRUE(r.Dump("home.json")["screens"]["StartPanel"]);

  // The next launch on the same data reads the statuses back from the save.
  const std::string again = std::string() +
                            "at 1.0 tap StartPanel/SetActive/BottomButton/AchievementButton\n"
                            "wait until visible AchievementPanel timeout 5\n"
                            "after 1.0 dump again.json\n";
  std::ofstream(r.dir / "again.txt") << again;
  GameRun g = RunGame("--headless --seed 1 --script " + QuoteArg((r.dir / "again.txt").string()) + " --data-dir " +
                          QuoteArg((r.dir / "data").string()),
                      r.dir / "stderr2.txt");
  ASSERT_EQ(g.exitCode, 0) << r.File("stderr2.txt");
  const auto restarted = r.Dump("again.json");
  EXPECT_EQ(restarted["texts"][row0 + "UnlockBG/FinishStatus/Text"], "DONE ✓");
  EXPECT_EQ(restarted["texts"][row1 + "SkipBG/Text"], "2");
  EXPECT_EQ(restarted["prefs"]["diamond"], 15);
}

}  // namespace
