/*
 * Exercises the file helpers on real directories under the system's temporary folder: atomic
 * replacement, clearing of leftover temporary files, and setting a file aside under a free name.
 * The fixture gives each of its tests a separate tree with a data folder, while the two plain
 * tests at the end build their own paths. Read drops the result of ReadWholeFile, so a failed read
 * shows only as text that does not match.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::string out;
  ReadWholeFile(p.string(), out);
  return out;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep concurrent runs and neighbouring tests out of each
    // other's tree.
    dir = fs::temp_directory_path() / ("skid_files_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have left data without write permission, and then its entries could not be
    // deleted. The error_code form keeps a failure here from throwing.
    fs::permissions(dir / "data", fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(FilesTest, PlantedLinksAtTheOldTemporaryNameAreNotFollowed) {
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "keep me";
  const fs::path prefs = dir / "data" / "prefs.json";
  // A writer that opened this predictable name would write through the link and overwrite the
  // victim.
  fs::create_symlink(victim, prefs.string() + ".tmp");
  ASSERT_TRUE(WriteFileAtomically(prefs.string(), "{}"));
  EXPECT_EQ(Read(victim), "keep me");
  // symlink_status does not follow links, so this holds only if prefs.json is itself a file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs)));
  EXPECT_EQ(Read(prefs), "{}");
}

TEST_F(FilesTest, WritesLeaveOnlyTheTargetAndFailuresReportTheError) {
  const fs::path file = dir / "data" / "save.json";
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteFileAtomically(file.string(), "v" + std::to_string(i)));
  EXPECT_EQ(Read(file), "v4");
  int entries = 0;
  // The target counts 1 and anything else 100, so one leftover beside it would give 101 instead of
  // 1.
  for (const auto& e : fs::directory_iterator(dir / "data")) entries += e.path() == file ? 1 : 100;
  EXPECT_EQ(entries, 1);

  if (::geteuid() != 0) {  // root writes anywhere
    // Without write permission on the folder no temporary file can be created in it, so the
    // replacement fails before the old contents are touched.
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(file.string(), "new", &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(Read(file), "v4");
  }
  int error = 0;
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.json").string(), "x", &error));
  EXPECT_EQ(error, ENOENT);
}

TEST_F(FilesTest, StaleTemporaryFilesOfOursAreRemovedAndNothingElse) {
  const fs::path d = dir / "data";
  const fs::path outside = dir / "outside.txt";
  std::ofstream(outside) << "outside";
  struct Case {
    const char* name;
    bool removed;
  };
  // A removable name ends in ".tmp" or in ".tmp-number-number"; "x.tmp-12-" lacks the second
  // number and "x.tmp-a-1" has a letter for the first. Three rows match, and the link made below
  // brings the count to 4.
  const Case cases[] = {
      {"prefs.json.tmp", true},            // the older fixed name
      {"prefs.json.tmp-4242-7", true},
      {"CarCollectJson.json.tmp-1-12", true},
      {"prefs.json", false},
      {"prefs.json.bad", false},
      {"notes.tmp-draft", false},
      {"x.tmp-12-", false},
      {"x.tmp-a-1", false},
      {"skidline.log", false},
  };
  for (const Case& c : cases) std::ofstream(d / c.name) << c.name;
  fs::create_symlink(outside, d / "device-id.tmp-9-9");  // the link goes, its target stays
  fs::create_directory(d / "folder.tmp");                // not a file: kept
  EXPECT_EQ(RemoveStaleTemporaryFiles(d.string()), 4);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(d / c.name), !c.removed) << c.name;
  EXPECT_FALSE(fs::exists(fs::symlink_status(d / "device-id.tmp-9-9")));
  EXPECT_EQ(Read(outside), "outside");
  EXPECT_TRUE(fs::is_directory(d / "folder.tmp"));
}

}  // namespace

TEST(Files, EverySetAsideCopyIsKept) {
  const fs::path dir = fs::temp_directory_path() / ("skid_files_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "save.json").string();
  const char* versions[] = {"first", "second", "third"};
  const char* names[] = {".bad", ".bad.1", ".bad.2"};
  // Each round frees the original name and takes the next unused suffix, so numbering starts only
  // once ".bad" exists and no earlier copy is overwritten.
  for (int i = 0; i < 3; ++i) {
    std::ofstream(file) << versions[i];
    EXPECT_EQ(SetFileAside(file), file + names[i]);
    EXPECT_FALSE(fs::exists(file));
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(file + names[i]), versions[i]) << names[i];
  fs::remove_all(dir);
}

TEST(Files, AFailedSetAsideIsLoggedAndAnswersEmpty) {
  LogCapture log;
  const std::string missing = (fs::temp_directory_path() / "skid_files_no_such_dir/save.json").string();
  EXPECT_EQ(SetFileAside(missing), "");
  EXPECT_TRUE(log.Contains("could not set " + missing + " aside"));
}
