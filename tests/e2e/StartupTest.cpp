/*
 * Launches the game executable headless with different command lines and judges each run from
 * outside, by its exit code, stdout, stderr and the files it leaves. Each test works in its own
 * folder, sends stderr to a file there and reads it back once the run has returned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RunGame.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log fails the content checks
// instead of stopping the test.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Startup, GameSceneStartsHeadlessAndSetsUpTheDataFolder) {
  fs::path dir = FreshDir("startup");
  GameRun r = RunGame("--headless --frames 30 --seed 7 --data-dir " + QuoteArg((dir / "data").string()), dir / "err.txt");
  ASSERT_EQ(r.exitCode, 0) << Slurp(dir / "err.txt");
  // stdout holds exactly one JSON line
  ASSERT_TRUE(r.summary.is_object()) << r.out;
  // The first newline must also be the last character, so a second line or a missing final newline
  // fails.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
  EXPECT_EQ(r.summary["frames"], 30);
  EXPECT_GT(r.summary["liveObjects"].get<int>(), 0);
  EXPECT_GT(r.summary["rssKB"].get<int>(), 0);
  // The data folder got its log (with the folder's path, written by the data loader) and the
  // preference defaults.
  std::string log = Slurp(dir / "data" / "skidline.log");
  EXPECT_NE(log.find((dir / "data").string()), std::string::npos);
  // With exceptions off, bad JSON gives a discarded value, which the object check below turns into
  // a test failure.
  auto prefs = nlohmann::json::parse(Slurp(dir / "data" / "prefs.json"), nullptr, false);
  ASSERT_TRUE(prefs.is_object());
  EXPECT_EQ(prefs["Music"], 1);
  EXPECT_EQ(prefs["checkPointStars2"], -1);
  fs::remove_all(dir);
}

TEST(Startup, StderrShowsTracesOnlyWithVerbose) {
  fs::path dir = FreshDir("verbose");
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    const std::string data = (dir / (verbose ? "v" : "q")).string();
    GameRun r = RunGame(std::string("--headless --frames 10 --seed 7 --data-dir ") + QuoteArg(data) + (verbose ? " --verbose" : ""),
                        dir / "err.txt");
    ASSERT_EQ(r.exitCode, 0);
    // The log file has every trace either way.
    EXPECT_NE(Slurp(fs::path(data) / "skidline.log").find("persistentDataPath"), std::string::npos);
    // Comparing with the flag checks both ways: the trace must be absent when quiet and present
    // when verbose.
    EXPECT_EQ(Slurp(dir / "err.txt").find("persistentDataPath") != std::string::npos, verbose);
  }
  fs::remove_all(dir);
}

TEST(Startup, BadOptionsAreRefusedWithAReason) {
  fs::path dir = FreshDir("badopt");
  // Numbers past any bound, non-finite ones and empty paths: refused before anything runs.
  for (const char* args : {"--frames many", "--size 12", "--wat", "--seconds inf", "--seconds 1e308", "--seconds nan",
                           "--seconds=-1", "--frames 2147483648", "--frames 4294967296", "--data-dir ''", "--data-dir=",
                           "--assets ''", "--screenshot ''"}) {
    // Of the frame counts, 2147483648 is one past the signed 32-bit maximum, and 4294967296 would
    // wrap to 0 in 32 bits.
    SCOPED_TRACE(args);
    GameRun r = RunGame(args, dir / "err.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(Slurp(dir / "err.txt").empty());
  }
  fs::remove_all(dir);
}

}  // namespace
