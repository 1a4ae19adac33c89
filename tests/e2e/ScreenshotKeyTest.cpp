#include <gtest/gtest.h>

#include "ScriptRun.hpp"

namespace {

// The development capture: each space key writes the next drawn frame to ScreenShot/<i>.png in
// the data folder, counting up; a run that draws nothing writes none and says so.
TEST(ScreenshotKey, SpaceWritesNumberedPicturesBelowTheDataFolder) {
  const std::string shot = (FreshDir("shotkey_frame") / "last.png").string();
  ScriptRun r = RunScript("shotkey",
                          "wait until visible StartPanel timeout 20\n"
                          "key space\n"
                          "after 0.2 key space\n"
                          "after 0.2 dump d.json\n"
                          "quit\n",
                          "--headless --seed 1 --screenshot " + QuoteArg(shot));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"data/ScreenShot/0.png", "data/ScreenShot/1.png"}) {
    const std::string png = r.File(name);
    ASSERT_GT(png.size(), 1000u) << name << "\n" << r.err;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
  }
  EXPECT_TRUE(r.File("data/ScreenShot/2.png").empty());

  ScriptRun dark = RunScript("shotkey_headless", "at 1 key space\nafter 0.2 dump d.json\nquit\n");
  ASSERT_EQ(dark.exitCode, 0) << dark.err;
  EXPECT_TRUE(dark.File("data/ScreenShot/0.png").empty());
  EXPECT_EQ(dark.ErrCount("screenshot: nothing drawn to write to"), 1) << dark.err;
}

// A shot is the next drawn frame; a quit on the same frame must not drop it.
TEST(ScreenshotKey, AScriptShotRightBeforeQuitIsWritten) {
  const std::string last = (FreshDir("shotquit_frame") / "last.png").string();
  ScriptRun r = RunScript("shotquit", "at 0.5 shot before-quit.png\nquit\n",
                          "--headless --seed 1 --screenshot " + QuoteArg(last));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string png = r.File("before-quit.png");
  ASSERT_GT(png.size(), 1000u) << r.err;
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
