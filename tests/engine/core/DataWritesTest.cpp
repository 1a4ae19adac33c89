#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Time.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class DataWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataWrites::Reset();
    Time::unscaledTime = 0.0;
    dir = fs::temp_directory_path() / ("skid_writes_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    gone = dir / "gone";  // a folder that is not there yet: every write to it fails
  }
  void TearDown() override {
    PlayerPrefs::Close();
    DataWrites::Reset();
    fs::remove_all(dir);
  }
  // One frame of the game: the saver writes dirty preferences, then what is due.
  void Frame(double dt) {
    Time::unscaledTime += dt;
    if (DataWrites::Due(PlayerPrefs::FilePath())) ++prefsAttempts;
    if (PlayerPrefs::Dirty()) PlayerPrefs::Save();
    DataWrites::RetryDue();
  }
  int prefsAttempts = 0;
  fs::path dir, gone;
};

TEST_F(DataWritesTest, AFailingFolderBacksOffWarnsOnceAndResumesWithTheNewestContents) {
  std::vector<std::string> notices;
  DataWrites::SetNotice([&](const std::string& t) { notices.push_back(t); });
  LogCapture log;
  PlayerPrefs::Open((gone / "prefs.json").string());
  const std::string save = (gone / "CarCollectJson.json").string();
  EXPECT_FALSE(DataWrites::Write(save, "[1]"));
  // A minute of frames changing the preferences every frame.
  for (int i = 0; i < 3600; ++i) {
    PlayerPrefs::SetInt("frame", i);
    Frame(1.0 / 60.0);
  }
  // Waits of 1, 2, 4, 8, 16, 32 s: a handful of attempts, not 3,600.
  EXPECT_GE(prefsAttempts, 6);
  EXPECT_LE(prefsAttempts, 7);
  EXPECT_EQ(log.Count("cannot save to"), 1);  // one kind of failure, one warning
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(DataWrites::Unsaved(), 2);
  EXPECT_FALSE(DataWrites::Due(save));

  EXPECT_FALSE(DataWrites::Write(save, "[1, 2]"));  // while backing off: kept, not tried
  fs::create_directories(gone);                    // the disk takes writes again
  for (int i = 0; i < 61 * 60; ++i) Frame(1.0 / 60.0);
  EXPECT_EQ(DataWrites::Unsaved(), 0);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(save, text));
  EXPECT_EQ(text, "[1, 2]");
  PlayerPrefs::Close();
  PlayerPrefs::Open((gone / "prefs.json").string());
  EXPECT_EQ(PlayerPrefs::GetInt("frame"), 3599);
  EXPECT_EQ(log.Count("saving works again"), 2);
  EXPECT_EQ(notices.size(), 1u);  // the player was told once
}

TEST_F(DataWritesTest, EndBackOffTriesAtOnceAndDisableWritesNothing) {
  const std::string file = (gone / "a.json").string();
  EXPECT_FALSE(DataWrites::Write(file, "1"));
  fs::create_directories(gone);
  EXPECT_FALSE(DataWrites::Due(file));
  DataWrites::EndBackOff();
  DataWrites::RetryDue();
  EXPECT_TRUE(fs::exists(file));

  LogCapture log;
  DataWrites::Disable("a test");
  DataWrites::Disable("a test");
  EXPECT_EQ(log.Count("nothing will be saved: a test"), 1);
  EXPECT_FALSE(DataWrites::Write((dir / "b.json").string(), "2"));
  EXPECT_FALSE(fs::exists(dir / "b.json"));
  EXPECT_EQ(DataWrites::Unsaved(), 0);
}

TEST_F(DataWritesTest, AFileAlreadyHoldingTheContentsIsNotWrittenAgain) {
  const fs::path file = dir / "a.json";
  auto inode = [](const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  ASSERT_TRUE(DataWrites::Write(file.string(), "[1]"));
  const auto first = inode(file);
  EXPECT_TRUE(DataWrites::Write(file.string(), "[1]"));
  EXPECT_EQ(inode(file), first);  // an atomic write would have put a new file in its place
  EXPECT_TRUE(DataWrites::Write(file.string(), "[1, 2]"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file.string(), text));
  EXPECT_EQ(text, "[1, 2]");

  // Only a file itself counts: a link to one holding the contents is replaced by the file, and a
  // folder reads as empty but holds nothing.
  const fs::path link = dir / "link.json";
  fs::create_symlink(file, link);
  EXPECT_TRUE(DataWrites::Write(link.string(), "[1, 2]"));
  EXPECT_FALSE(fs::is_symlink(link));
  fs::create_directories(dir / "folder.json");
  EXPECT_FALSE(DataWrites::Write((dir / "folder.json").string(), ""));
  EXPECT_EQ(DataWrites::Unsaved(), 1);
}

TEST(HomeRelative, OnlyTheHomeFolderItselfIsShortened) {
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  ::setenv("HOME", "/home/ana/", 1);
  EXPECT_EQ(HomeRelative("/home/ana/.local/share/Skidline"), "~/.local/share/Skidline");
  EXPECT_EQ(HomeRelative("/home/ana"), "~");
  EXPECT_EQ(HomeRelative("/home/anabel/x"), "/home/anabel/x");
  EXPECT_EQ(HomeRelative("/tmp/x"), "/tmp/x");
  ::setenv("HOME", "/", 1);
  EXPECT_EQ(HomeRelative("/tmp/x"), "/tmp/x");
  if (old) ::setenv("HOME", saved.c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace
