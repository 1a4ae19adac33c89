/*
 * Checks the key-value store that PlayerPrefs keeps in a JSON file: saving and reopening, damaged
 * files, number conversion and the separation of types. The store is static, so a test opens it on
 * a file in its own directory and the fixture closes it before that directory is deleted. Tests
 * about bad content write the file directly, call Open, and then look at the values, the captured
 * warnings and any .bad copy beside the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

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
  // A missing key reads as 0 when no default is given.
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 0);
  PlayerPrefs::SetInt("diamond", 120);
  PlayerPrefs::SetString("CarName", "车 1");
  ASSERT_TRUE(PlayerPrefs::Save());
  // Closing and opening again drops what is in memory, so the values below come from the disk.
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 120);
  EXPECT_EQ(PlayerPrefs::GetString("CarName"), "车 1");
  // Takes effect at once, without a save.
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
  // The complete file must win over the truncated value 4 in the temporary one.
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 40);
}

TEST_F(PrefsTest, UnreadableFileIsSetAsideAndDefaultsUsed) {
  std::ofstream(file) << "not json at all";
  // Open itself gives the warning, so the capture has to be in place before it.
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("bestScore"));
  EXPECT_TRUE(fs::exists(file + ".bad"));
  EXPECT_TRUE(log.Contains(".bad"));
  PlayerPrefs::SetInt("bestScore", 3);
  EXPECT_TRUE(PlayerPrefs::Save());
  std::string kept;
  // The save above wrote a new file under the old name; the copy must still hold the original
  // bytes.
  ASSERT_TRUE(ReadWholeFile(file + ".bad", kept));
  EXPECT_EQ(kept, "not json at all");
}

TEST_F(PrefsTest, AnUnreadableFileThatCannotBeSetAsideIsSaidToBeReplaced) {
  std::ofstream(file) << "not json at all";
  // Every name a copy could take is in use.
  std::ofstream(file + ".bad") << "older";
  // With .bad itself this takes 1000 names, from .bad to .bad.999.
  for (int n = 1; n < 1000; ++n) std::ofstream(file + ".bad." + std::to_string(n)) << "older";
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("bestScore"));
  EXPECT_TRUE(log.Contains("could not set " + file + " aside: too many earlier copies"));
  EXPECT_TRUE(log.Contains("it could not be kept aside and the next save replaces it"));
  // The log must not claim a copy that was never made.
  EXPECT_FALSE(log.Contains("kept as "));
  std::string left;
  ASSERT_TRUE(ReadWholeFile(file, left));
  EXPECT_EQ(left, "not json at all");  // nothing is written until a value changes
}

TEST_F(PrefsTest, DeeplyNestedFileIsSetAsideAndSavingWorks) {
  // Valid JSON that once crashed the first save of every start.
  const std::string deep = "{\"x\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
  // Handling one level per call could exhaust the stack at 50000 levels, so such a file is refused
  // on opening and treated like an unreadable one.
  std::ofstream(file) << deep;
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_TRUE(log.Contains("nested deeper"));
  EXPECT_TRUE(fs::exists(file + ".bad"));
  PlayerPrefs::SetInt("diamond", 5);
  // The save must work after the refusal, and the reopen below proves that it wrote a readable
  // file.
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 5);
}

TEST_F(PrefsTest, ValuesThatAreNotNumbersOrTextsAreDropped) {
  std::ofstream(file) << R"({"diamond": 7, "junk": [1, 2], "more": {"a": 1}, "flag": true, "nothing": null, "CarName": "a"})";
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 7);
  EXPECT_EQ(PlayerPrefs::GetString("CarName"), "a");
  for (const char* k : {"junk", "more", "flag", "nothing"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
  // Each unusable entry gets its own warning. The rest of the file stays in use, so no .bad copy
  // is made.
  EXPECT_EQ(log.Count("dropped"), 4);
  EXPECT_FALSE(fs::exists(file + ".bad"));
}

TEST_F(PrefsTest, NumbersInTheFileAreReadAsWrittenOrRefusedNeverWrapped) {
  struct Case {
    const char* text;  // the value as it stands in the file
    int asInt;         // GetInt with default 10
    bool refused;      // a warning names the key
  };
  // Whole numbers are accepted however they are written, so 1e3 is 1000. The refused ones would
  // otherwise turn into wrong values: cut to 32 bits, 4294967296 would read as 0 and
  // 18446744073709551615 as -1, and 12.5 would lose its fraction.
  const Case cases[] = {
      {"1000", 1000, false},
      {"1000.0", 1000, false},
      {"1e3", 1000, false},
      {"-2147483648", std::numeric_limits<int>::min(), false},
      {"2147483647", 2147483647, false},
      {"-0.0", 0, false},
      {"2147483648", 10, true},
      {"4294967296", 10, true},
      {"18446744073709551615", 10, true},
      {"-2147483649", 10, true},
      {"1e300", 10, true},
      {"12.5", 10, true},
      {"\"12\"", 10, false},  // a text is another getter's value, not a refused number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(file, std::ios::trunc) << "{\"diamond\": " << c.text << "}";
    LogCapture log;
    // Opening again replaces the previous case's values without a Close in between.
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("diamond", 10), c.asInt);
    EXPECT_EQ(log.Contains("\"diamond\" holds"), c.refused);
    PlayerPrefs::GetInt("diamond", 10);  // read every frame: one warning only
    // The second read adds no warning. The next case opens the file anew and must warn again, so
    // the memory of having warned lasts only until the next Open.
    EXPECT_EQ(log.Count("\"diamond\" holds"), c.refused ? 1 : 0);
    EXPECT_FALSE(fs::exists(file + ".bad"));
  }
  std::ofstream(file, std::ios::trunc) << R"({"volume": 1, "huge": 1e300, "half": 0.5})";
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 3.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("half", 3.0f), 0.5f);
  // 1e300 is beyond the range of a float, so the default is returned and not infinity.
  EXPECT_EQ(PlayerPrefs::GetFloat("huge", 3.0f), 3.0f);
}

TEST_F(PrefsTest, TypesDoNotLeakAcrossGetters) {
  PlayerPrefs::Open(file);
  PlayerPrefs::SetString("k", "5");
  // The text "5" is not parsed as a number; the caller gets its default.
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  // Setting the key as a number replaces the text, so GetString now falls back to its own default.
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
}

}  // namespace
