#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "ScriptRun.hpp"

namespace fs = std::filesystem;

namespace {

// The first endless run as a player plays it: start from the home screen, hold and release where
// the tutorial says, then hold on through the next curve into the wall.
const char* kFirstRun = R"(# first run
at 0.5  dump home.json
at 1.0  tap StartPanel/SetActive/BottomButton/StartGameButton
wait until visible RunScreens/DiamondPanel/TapAndHolo_Obj timeout 30
down 540 960
wait until visible RunScreens/DiamondPanel/ReleaseNow_Obj timeout 30
up
after 0.5 dump run.json
after 0.5 down 540 960
wait until visible ContinuePanel timeout 120
after 1 dump revive.json
)";

TEST(Script, FirstRunFromHomeThroughACurveToTheReviveOffer) {
  ScriptRun r = RunScript("firstrun", kFirstRun);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(r.summary.is_object()) << r.out;

  auto home = r.Dump("home.json");
  ASSERT_TRUE(home.is_object());
  EXPECT_EQ(home["clock"]["frame"], 30);
  EXPECT_EQ(home["screens"]["StartPanel"], true);
  EXPECT_EQ(home["screens"]["RunningPanel"], false);
  EXPECT_EQ(home["screens"]["ContinuePanel"], false);
  auto start = home["buttons"]["StartPanel/SetActive/BottomButton/StartGameButton"];
  ASSERT_TRUE(start.is_object()) << home["buttons"].dump();
  EXPECT_EQ(start["interactable"], true);
  // Canvas units, top-left origin: the button lies inside the 1080 x 1920 canvas.
  EXPECT_GT(start["rect"][0].get<double>(), 0);
  EXPECT_LT(start["rect"][0].get<double>() + start["rect"][2].get<double>(), 1080);
  EXPECT_LT(start["rect"][1].get<double>() + start["rect"][3].get<double>(), 1920);
  EXPECT_EQ(home["texts"]["StartPanel/SetActive/BottomButton/StartGameButton/Text"], "START");
  EXPECT_EQ(home["game"]["IsStartGame"], false);
  EXPECT_EQ(home["game"]["CanStartGame"], true);
  EXPECT_EQ(home["game"]["gameType"], "EndlessMode");
  EXPECT_EQ(home["prefs"]["Music"], 1);

  auto run = r.Dump("run.json");
  ASSERT_TRUE(run.is_object());
  EXPECT_EQ(run["screens"]["StartPanel"], false);
  EXPECT_EQ(run["screens"]["RunningPanel"], true);
  EXPECT_EQ(run["game"]["IsStartGame"], true);
  EXPECT_GE(run["game"]["Score"].get<int>(), 1);  // the tutorial curve was driven and scored
  EXPECT_TRUE(run["buttons"].empty()) << run["buttons"].dump();  // nothing to press in a run

  auto revive = r.Dump("revive.json");
  ASSERT_TRUE(revive.is_object());
  EXPECT_EQ(revive["screens"]["ContinuePanel"], true);
  EXPECT_EQ(revive["game"]["IsStartGame"], false);
  EXPECT_EQ(revive["game"]["ContinueTime"], 1);
  EXPECT_EQ(revive["game"]["Score"], run["game"]["Score"]);
  EXPECT_TRUE(revive["buttons"].contains("ContinuePanel/SetActive/ContinueButton")) << revive["buttons"].dump();
  EXPECT_GT(revive["clock"]["frame"].get<int>(), run["clock"]["frame"].get<int>());
  // Nothing the script asked for was refused on the way.
  EXPECT_EQ(r.ErrCount("script line"), 0) << r.err;
  fs::remove_all(r.dir);
}

TEST(Script, DumpsAreTheSameTextOnEveryRun) {
  const char* script = "at 0.5 tap StartPanel/SetActive/BottomButton/StartGameButton\nat 2 dump a.json\n";
  ScriptRun a = RunScript("same_a", script);
  ScriptRun b = RunScript("same_b", script);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  EXPECT_FALSE(a.File("a.json").empty());
  EXPECT_EQ(a.File("a.json"), b.File("a.json"));
  fs::remove_all(a.dir);
  fs::remove_all(b.dir);
}

// Canvas coordinates in and out agree: a point tap at the centre of the rectangle a dump gives
// for START starts the run.
TEST(Script, APointTapLandsWhereTheDumpSaysTheButtonIs) {
  ScriptRun look = RunScript("point_look", "at 0.5 dump home.json\n");
  ASSERT_EQ(look.exitCode, 0) << look.err;
  auto rect = look.Dump("home.json")["buttons"]["StartPanel/SetActive/BottomButton/StartGameButton"]["rect"];
  ASSERT_TRUE(rect.is_array()) << look.File("home.json");
  const double x = rect[0].get<double>() + rect[2].get<double>() / 2, y = rect[1].get<double>() + rect[3].get<double>() / 2;
  ScriptRun r = RunScript("point_tap", "at 0.5 tap " + std::to_string(x) + " " + std::to_string(y) + "\nat 2 dump run.json\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto run = r.Dump("run.json");
  EXPECT_EQ(run["screens"]["StartPanel"], false);
  EXPECT_EQ(run["screens"]["RunningPanel"], true);
  fs::remove_all(look.dir);
  fs::remove_all(r.dir);
}

TEST(Script, TapsThatCannotLandAreLoggedAndTheScriptGoesOn) {
  ScriptRun r = RunScript("blocked",
                          "at 0.5 tap ContinuePanel/SetActive/ContinueButton\n"
                          "at 0.5 tap NoSuchPanel/SetActive/Button\n"
                          "at 0.5 shot home.png\n"
                          "at 0.6 dump after.json\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.ErrCount("script line 1: tap ContinuePanel/SetActive/ContinueButton not done: hidden: "
                       "ContinuePanel/SetActive is inactive"), 1) << r.err;
  EXPECT_EQ(r.ErrCount("script line 2: tap NoSuchPanel/SetActive/Button not done: not found"), 1) << r.err;
  EXPECT_EQ(r.ErrCount("script line 3: shot home.png not taken"), 1) << r.err;
  EXPECT_FALSE(fs::exists(r.dir / "home.png"));
  auto after = r.Dump("after.json");
  ASSERT_TRUE(after.is_object()) << "the script stopped at a refused tap";
  EXPECT_EQ(after["screens"]["StartPanel"], true);
  EXPECT_EQ(after["screens"]["ContinuePanel"], false);
  EXPECT_EQ(after["game"]["ContinueTime"], 0);
  fs::remove_all(r.dir);
}

// The consent dialog of a player in Europe: its accept button waits for the age slider, and the
// dialog lies over the home screen.
TEST(Script, ADragMovesASliderAndTapsOnCoveredOrDisabledButtonsAreNotDone) {
  ScriptRun r = RunScript("drag",
                          "at 1 tap GDPRPanel/SetActive/BG/AcceptButton\n"
                          "at 1 tap StartPanel/SetActive/BottomButton/StartGameButton\n"
                          "at 1 dump before.json\n"
                          "at 1.5 drag 190 970 540 970 0.5\n"
                          "after 0.2 dump after.json\n",
                          "--headless --seed 1 --europe");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.ErrCount("script line 1: tap GDPRPanel/SetActive/BG/AcceptButton not done: not interactable"), 1) << r.err;
  EXPECT_EQ(r.ErrCount("script line 2: tap StartPanel/SetActive/BottomButton/StartGameButton not done: covered by GDPRPanel/"), 1) << r.err;
  auto before = r.Dump("before.json"), after = r.Dump("after.json");
  ASSERT_TRUE(before.is_object() && after.is_object());
  EXPECT_EQ(before["screens"]["GDPRPanel"], true);
  EXPECT_EQ(before["game"]["IsStartGame"], false);  // the covered START did not start a run
  // Not reachable under the dialog, so not listed.
  EXPECT_FALSE(before["buttons"].contains("StartPanel/SetActive/BottomButton/StartGameButton"));
  const auto& slider = after["buttons"]["GDPRPanel/SetActive/BG/Slider"];
  ASSERT_TRUE(slider.is_object()) << after["buttons"].dump();
  EXPECT_EQ(before["buttons"]["GDPRPanel/SetActive/BG/Slider"]["value"], 0.0);
  EXPECT_GT(slider["value"].get<double>(), 0.0);  // dragged from the left end to the middle
  EXPECT_EQ(after["buttons"]["GDPRPanel/SetActive/BG/AcceptButton"]["interactable"], true);
  fs::remove_all(r.dir);
}

TEST(Script, BadScriptsAreRefusedBeforeTheFirstFrame) {
  struct Case {
    const char* script;
    const char* message;  // part of the one line on stderr
  } cases[] = {
      {"at 1 dump a.json\njump 3\n", "line 2: unknown command \"jump\""},
      {"# set-up\n\nat soon dump a.json\n", "line 3: \"soon\" is not a time"},
      {"at 2 quit\nat 1 dump a.json\n", "line 2: at 1 is earlier than the line before it"},
      {"at 1 tap 540 lots\n", "line 1: \"lots\" is not a number"},
      {"at 1 key menu\n", "line 1: unknown key \"menu\""},
      {"wait until visible StartPanel\n", "line 1: usage: wait until"},
      {"at 1 down 540\n", "line 1: usage: down X Y"},
      {"at 1 prefs set diamond\n", "line 1: usage: prefs set KEY VALUE"},
      {"at 1 tap \"StartPanel\n", "line 1: a quote is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptRun r = RunScript("refused", c.script);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;  // no run, so no summary
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(r.dir / "data")) << "the game started";
    fs::remove_all(r.dir);
  }
  fs::path dir = FreshDir("script_missing");
  GameRun g = RunGame("--headless --script " + QuoteArg((dir / "nope.txt").string()), dir / "err.txt");
  EXPECT_EQ(g.exitCode, 2);
  std::ifstream in(dir / "err.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("nope.txt: cannot be read"), std::string::npos) << line;
  fs::remove_all(dir);
}

TEST(Script, AWaitThatTimesOutStopsTheRunWithAFailure) {
  ScriptRun r = RunScript("timeout", "wait until visible SettlementPanel timeout 2\nat 0 dump never.json\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.ErrCount("script line 1: SettlementPanel is not visible after 2 s"), 1) << r.err;
  EXPECT_FALSE(fs::exists(r.dir / "never.json"));
  EXPECT_NEAR(r.summary["simSeconds"].get<double>(), 2.0, 0.05);
  fs::remove_all(r.dir);
}

}  // namespace

namespace {

// In a real window: minimised for two seconds of wall time, the game steps no frame, and the run
// goes on afterwards. The game gets an X server of its own: a window another test opens on a
// shared one takes the focus, and a window out of focus is paused too.
TEST(Script, AMinimisedWindowStopsTheGameClockAndTheRunGoesOn) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xvfb-run";
  const auto wallStart = std::chrono::steady_clock::now();
  // Real frame time on a loaded machine: frames of up to a quarter second, of which the game
  // clock takes at most a tenth, so the script waits for the run screen and then long enough for
  // the countdown; the tutorial, whose hints stop the game clock, is skipped.
  ScriptRun r = RunScript("minimize",
                          "prefs set showGuidance_TapAndHolo 1\n"
                          "prefs set showGuidance_KeepHoloing 1\n"
                          "wait until visible RunningPanel timeout 300\n"
                          "after 10 dump before.json\n"
                          "minimize 2\n"
                          "dump after.json\n"
                          "after 10 dump later.json\n"
                          "quit\n",
                          "--autoplay --seed 1 --verbose", "xvfb-run -a -s '-screen 0 1080x1920x24'");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto before = r.Dump("before.json"), after = r.Dump("after.json"), later = r.Dump("later.json");
  ASSERT_TRUE(before.is_object() && after.is_object() && later.is_object()) << r.err;
  EXPECT_GE(wall, 2.0);
  EXPECT_EQ(before["clock"]["pauses"], 0);
  EXPECT_EQ(after["clock"]["pauses"], 1) << r.err;
  // Two seconds away; the one frame stepped between the request and the window going away (at
  // most a quarter of a second) is all the clock may show, however slow the machine.
  EXPECT_LE(after["clock"]["frame"].get<int>() - before["clock"]["frame"].get<int>(), 1);
  const double away = after["clock"]["unscaledTime"].get<double>() - before["clock"]["unscaledTime"].get<double>();
  EXPECT_LT(away, 1.0);
  EXPECT_LT(after["clock"]["time"].get<double>() - before["clock"]["time"].get<double>(), 1.0);
  EXPECT_EQ(before["game"]["IsStartGame"], true) << before.dump();
  // The run went on where it was: still on, its clock moving, the score kept.
  EXPECT_EQ(later["game"]["IsStartGame"], true) << later.dump();
  EXPECT_GT(later["clock"]["time"].get<double>(), after["clock"]["time"].get<double>() + 3.0);
  EXPECT_GE(later["game"]["Score"].get<int>(), after["game"]["Score"].get<int>());
  EXPECT_NE(r.err.find("paused: the game is not in front"), std::string::npos);  // a trace: --verbose
  fs::remove_all(r.dir);
}

}  // namespace
