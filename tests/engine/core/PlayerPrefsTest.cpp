#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skid_prefs_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.json").string();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string file;
};

TEST_F(PrefsTest, ValuesSurviveReopen) {
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("diamond"));
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 0);
  PlayerPrefs::SetInt("diamond", 120);
  PlayerPrefs::SetString("CarName", "车 1");
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 120);
  EXPECT_EQ(PlayerPrefs::GetString("CarName"), "车 1");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("diamond"));
}

TEST_F(PrefsTest, CrashMidWriteLeavesOldFile) {
  PlayerPrefs::Open(file);
  PlayerPrefs::SetInt("bestScore", 40);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A crash during the next save leaves a half-written temporary file behind.
  std::ofstream(file + ".tmp") << "{\"bestScore\": 4";
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 40);
}

TEST_F(PrefsTest, UnreadableFileIsSetAsideAndDefaultsUsed) {
  std::ofstream(file) << "not json at all";
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("bestScore"));
  EXPECT_TRUE(fs::exists(file + ".bad"));
  EXPECT_TRUE(log.Contains(".bad"));
  PlayerPrefs::SetInt("bestScore", 3);
  EXPECT_TRUE(PlayerPrefs::Save());
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(file + ".bad", kept));
  EXPECT_EQ(kept, "not json at all");
}

TEST_F(PrefsTest, TypesDoNotLeakAcrossGetters) {
  PlayerPrefs::Open(file);
  PlayerPrefs::SetString("k", "5");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
}

}  // namespace
