// Starting on data folders and installs that a phone can leave behind: damaged or hostile
// files, a folder that stops taking writes, a second game on the same folder, a broken install.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>

#include <fstream>
#include <sstream>

#include "RunGame.hpp"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Moves on by one character after a hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int CountOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

int Lines(const std::string& text) { return CountOf(text, "\n"); }

// Gives each test its own directory, removed afterwards. The data path inside it is only named,
// not created, so a test decides whether the game finds a folder, a plain file or nothing there.
class SaveSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    // In a parameterised test the name contains a slash, which makes this a nested directory;
    // FreshDir creates the parents as well.
    dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    data = dir / "data";
  }
  void TearDown() override { fs::remove_all(dir); }
  // The shell truncates err.txt on every run, so Err() holds the messages of the latest run alone.
  GameRun Run(const std::string& args, const std::string& prefix = "") {
    return RunGame("--headless " + args + " --data-dir " + QuoteArg(data.string()), dir / "err.txt", prefix);
  }
  std::string Err() { return Slurp(dir / "err.txt"); }
  fs::path dir, data;
};

TEST_F(SaveSafety, HostileFilesInTheDataFolderDoNotStopTheGame) {
  fs::create_directories(data);
  // Valid JSON nested past any real use: once a crash on the first save of every start.
  std::ofstream(data / "prefs.json") << "{\"x\": " << std::string(50000, '[') << std::string(50000, ']') << "}";
  // Unlike the preferences above, this is not valid JSON: the braces are never closed.
  std::ofstream(data / "AchievementJson.json") << "[" << std::string(20000, '{') << "]";
  // What killed writes leave, and a link planted where the old temporary name was.
  std::ofstream(dir / "victim.txt") << "untouched";
  fs::create_symlink(dir / "victim.txt", data / "prefs.json.tmp");
  std::ofstream(data / "CarCollectJson.json.tmp-77-3") << "[{\"carT";

  GameRun r = Run("--frames 30");
  ASSERT_EQ(r.exitCode, 0) << Err();
  EXPECT_TRUE(fs::exists(data / "prefs.json.bad"));
  EXPECT_TRUE(fs::exists(data / "AchievementJson.json.bad"));
  auto prefs = nlohmann::json::parse(Slurp(data / "prefs.json"), nullptr, false);
  ASSERT_TRUE(prefs.is_object());
  // The planted file had no Music entry, so this value shows that preferences were started anew
  // rather than salvaged.
  EXPECT_EQ(prefs["Music"], 1);
  EXPECT_FALSE(prefs.contains("x"));
  EXPECT_EQ(Slurp(dir / "victim.txt"), "untouched");
  // symlink_status examines the link itself; a plain exists() would follow it and answer for
  // victim.txt.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "prefs.json.tmp")));
  EXPECT_FALSE(fs::exists(data / "CarCollectJson.json.tmp-77-3"));
  // Would fail if the planted link had been renamed into place as the save.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.json")));
}

TEST_F(SaveSafety, ADataFolderThatIsAFileIsRefusedWithOneLine) {
  std::ofstream(data) << "not a folder";
  GameRun r = Run("--frames 30");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(Lines(Err()), 1) << Err();
  EXPECT_NE(Err().find("is a file, not a folder"), std::string::npos);
  // The refusal must leave the player's file as it was.
  EXPECT_EQ(Slurp(data), "not a folder");
}

TEST_F(SaveSafety, ASecondHeadlessGameOnAFolderInUseExitsWithoutWriting) {
  fs::create_directories(data);
  // flock belongs to the open file description, so the game, opening the same file for itself,
  // conflicts with this lock even though the test is its parent process.
  const int fd = ::open((data / "skidline.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // stands in for the first game
  GameRun r = Run("--frames 30");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(Err().find("in use by another running game"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(data / "prefs.json"));
  ::close(fd);  // the first game has gone: the folder is free again
  // Run returned only after its child had ended, so no inherited copy of the descriptor keeps the
  // lock alive past the close.
  r = Run("--frames 30");
  EXPECT_EQ(r.exitCode, 0) << Err();
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

TEST_F(SaveSafety, ABrokenInstallSaysWhichFileAndWritesNoProgress) {
  const fs::path assets = dir / "assets";
  // Works on a copy because the next step damages it. SKID_ASSETS has to be set, since a path
  // cannot be made from a null pointer.
  fs::copy(std::getenv("SKID_ASSETS"), assets, fs::copy_options::recursive);
  // Read in full before the stream below opens the same file, as trunc empties it at once.
  const std::string track = Slurp(assets / "Configure" / "TrackJson.json");
  std::ofstream(assets / "Configure" / "TrackJson.json", std::ios::trunc) << track.substr(0, track.size() / 2);
  GameRun r = RunGame("--headless --autoplay --seconds 30 --assets " + QuoteArg(assets.string()) + " --data-dir " +
                          QuoteArg(data.string()),
                      dir / "err.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(CountOf(Err(), "skidline: the game's file Configure/TrackJson.json is damaged or missing; reinstall"), 1)
      << Err();
  // None of the saves may appear, so a run on damaged data cannot replace real progress with
  // defaults.
  for (const char* f : {"prefs.json", "CarCollectJson.json", "AchievementJson.json", "CheckPointJson.json"})
    EXPECT_FALSE(fs::exists(data / f)) << f;
}

// The data folder on its own small file system, made read-only or full, in a private mount
// namespace (no privileges needed where user namespaces are allowed).
class DiskTrouble : public SaveSafety, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiskTrouble, OneWarningPerKindANoteAndAFailedExit) {
  // The folder must exist beforehand to serve as the mount point.
  fs::create_directories(data);
  const std::string d = QuoteArg(data.string());
  // A trial mount in a namespace that ends with its shell, so nothing stays mounted; where it is
  // refused, the test is skipped.
  if (std::system(("unshare -rm sh -c 'mount -t tmpfs tmpfs " + d + "' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "no private mounts here";
  // The script takes the folder as $1, spoils it, then shifts it away and lets exec turn the shell
  // into the game, whose exit code is thus the one reported. For "full", dd writes until the 256k
  // run out and fails; "|| true" keeps set -e from stopping there.
  std::ofstream(dir / "run.sh") << "set -e\nmount -t tmpfs -o size=256k tmpfs \"$1\"\n"
                                << (std::string(GetParam()) == "read-only" ? "mount -o remount,ro \"$1\"\n"
                                                                           : "dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null || true\n")
                                << "shift\nexec \"$@\"\n";
  // RunGame puts the executable and its arguments after this prefix, so the script sees the folder
  // first and the whole game command behind it.
  GameRun r = Run("--autoplay --seconds 60", "unshare -rm sh " + QuoteArg((dir / "run.sh").string()) + " " + d + " ");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_TRUE(r.summary.is_object()) << r.out;
  // 60 seconds at 60 frames each make 3600: the game played to the end although it could not save.
  EXPECT_GE(r.summary["frames"].get<int>(), 3600);
  const std::string err = Err();
  EXPECT_EQ(CountOf(err, "cannot save to"), 1) << err;
  EXPECT_NE(err.find(std::string(GetParam()) == "read-only" ? "Read-only" : "No space"), std::string::npos) << err;
  EXPECT_EQ(CountOf(err, "progress could not be saved"), 1);
  EXPECT_LE(CountOf(err, "warning:"), 3) << err;  // was one a frame
}

// Test names may not contain a hyphen, so "read-only" is spelled ReadOnly.
INSTANTIATE_TEST_SUITE_P(Kinds, DiskTrouble, ::testing::Values("read-only", "full"),
                         [](const auto& info) { return std::string(info.param) == "full" ? "Full" : "ReadOnly"; });

}  // namespace
