// The scenery's themes in the real game: a run moves the scenery on as the car covers distance,
// and a launch can be started in any theme (for pictures of each).
#include <gtest/gtest.h>

#include "ScriptRun.hpp"

TEST(ThemesScript, ARunMovesTheSceneryToTheNextThemeAsItCoversDistance) {
  // The countdown takes four seconds; then at 3.5 units a second or more (much more on a boost)
  // the run passes 50 units, the first change, well inside 30 seconds. Looked at each second, the
  // theme only ever steps on by one.
  std::string script = "at 2 dump t2.json\n";
  for (int t = 5; t <= 30; ++t) script += "at " + std::to_string(t) + " dump t" + std::to_string(t) + ".json\n";
  ScriptRun r = RunScript("themes_run", script, "--headless --autoplay --seed 1");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto countdown = r.Dump("t2.json");
  ASSERT_TRUE(countdown.is_object());
  EXPECT_EQ(countdown["game"]["theme"], 0);
  int theme = 0, changes = 0;
  for (int t = 5; t <= 30; ++t) {
    SCOPED_TRACE(t);
    const auto d = r.Dump("t" + std::to_string(t) + ".json");
    ASSERT_TRUE(d.is_object());
    const int now = d["game"]["theme"].get<int>();
    if (now != theme) {
      EXPECT_EQ(now, (theme + 1) % 3);
      ++changes;
    }
    theme = now;
  }
  EXPECT_GE(changes, 1);
  EXPECT_EQ(r.ErrCount("ThemeManager not Exist"), 0);
}

TEST(ThemesScript, ALaunchStartsInTheThemeItIsToldAndOnlyInThoseThatExist) {
  const struct {
    const char* set;
    int theme;
  } cases[] = {{"2", 2}, {"1", 1}, {"3", 0}, {"-1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ScriptRun r = RunScript(std::string("themes_start") + c.set, "at 0.5 dump home.json\n",
                            std::string("--headless --set startTheme=") + c.set);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Dump("home.json")["game"]["theme"], c.theme);
    EXPECT_EQ(r.ErrCount("is not a theme (0 to 2)"), c.theme == std::stoi(c.set) ? 0 : 1);
  }
}
