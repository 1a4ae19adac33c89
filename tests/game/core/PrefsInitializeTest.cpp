/*
 * Checks the function that gives a fresh installation its preferences and fills the car colour
 * list. Each test begins with no stored keys and no colours, calls the function once or twice, and
 * reads the results back through PlayerPrefs and Global. The expected keys, values and order are
 * written out here a second time, so a change to the table of defaults has to be repeated in this
 * file on purpose.
 */
#include "core/PrefsInitialize.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "engine/core/PlayerPrefs.hpp"

using engine::PlayerPrefs;

namespace {

class PrefsInitializeTest : public ::testing::Test {
 protected:
  // The colours are cleared along with the keys because they live in Global, which erasing the
  // preferences does not touch.
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    Global::Instance()->CarColorList.clear();
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Global::Instance()->CarColorList.clear();
  }
};

// The first-start values as the player sees them.
const std::map<std::string, int> kFirstStart = {
    {"curSelectCar", 0},          {"curSelectCarType", 1},
    {"bestScore", 0},             {"diamond", 0},
    {"cumulativeDiamond", 0},     {"checkPointStars1", 0},
    {"checkPointStars2", -1},     {"checkPointStars3", -1},
    {"checkPointStars4", -1},     {"isFirstTimeLoadCheckPointData", 0},
    {"scoreInSingleRound", 0},    {"consecutivePerfectTurns", 0},
    {"feverMode", 0},             {"exactilyScore", 0},
    {"scoreWithoutPerfectTurns", 0}, {"Music", 1},
    {"Vibrate", 1},               {"HightQuality", 0},
    {"PersonalizedAD", 1},        {"GDPR", 0},
    {"isFirstTimeStartGame", 0},  {"showGuidance_TapAndHolo", 0},
    {"showGuidance_KeepHoloing", 0},
};

}  // namespace

TEST_F(PrefsInitializeTest, FirstLaunchWritesEveryDefault) {
  PrefsInitialize();
  for (const auto& [key, value] : kFirstStart) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    // The fallback 12345 is no key's default, so a missing key cannot pass for a written one.
    EXPECT_EQ(PlayerPrefs::GetInt(key, 12345), value) << key;
  }
  // The loop only covers keys listed here; equal sizes also catch a default added to the table but
  // not to the map.
  EXPECT_EQ(kPrefsDefaults.size(), kFirstStart.size());
  // Keys that only their own screens create are left alone.
  for (const char* key : {"PlayerAge", "GiftID", "Week", "nextSignTime"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PrefsInitializeTest, DefaultsAreWrittenInTableOrder) {
  const char* expected[] = {"curSelectCar", "curSelectCarType", "bestScore", "diamond",
                            "cumulativeDiamond", "checkPointStars1", "checkPointStars2",
                            "checkPointStars3", "checkPointStars4",
                            "isFirstTimeLoadCheckPointData", "scoreInSingleRound",
                            "consecutivePerfectTurns", "feverMode", "exactilyScore",
                            "scoreWithoutPerfectTurns", "Music", "Vibrate", "HightQuality",
                            "PersonalizedAD", "GDPR", "isFirstTimeStartGame",
                            "showGuidance_TapAndHolo", "showGuidance_KeepHoloing"};
  // Checked with an assertion first, because the loop indexes both arrays by the table's size.
  ASSERT_EQ(std::size(expected), kPrefsDefaults.size());
  for (size_t i = 0; i < kPrefsDefaults.size(); ++i)
    EXPECT_STREQ(kPrefsDefaults[i].key, expected[i]) << i;
}

TEST_F(PrefsInitializeTest, StoredValuesAreNeverOverwritten) {
  // Each stored value differs from its default (0 against 1, 750 against 0, 14 against -1), so an
  // overwrite would show. Vibrate is left unset and must still receive its 1.
  PlayerPrefs::SetInt(PrefsTags::setting_Music, 0);
  PlayerPrefs::SetInt(PrefsTags::diamond, 750);
  PlayerPrefs::SetInt(PrefsTags::checkPointStars2, 14);
  PrefsInitialize();
  PrefsInitialize();  // a second run does no harm either
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("diamond"), 750);
  EXPECT_EQ(PlayerPrefs::GetInt("checkPointStars2"), 14);
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
}

TEST_F(PrefsInitializeTest, AfterEraseTheDefaultsComeBack) {
  PrefsInitialize();
  PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, 0);
  PlayerPrefs::SetInt(PrefsTags::bestScore, 88);
  // Erasing removes the keys themselves, and their absence alone must bring the defaults back. A
  // note kept elsewhere that the defaults were already written would fail here.
  PlayerPrefs::DeleteAll();
  PrefsInitialize();
  EXPECT_EQ(PlayerPrefs::GetInt("Vibrate"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 0);
}

TEST_F(PrefsInitializeTest, CarColoursHoldTheFourPaintsAfterEveryStart) {
  const float expected[4][3] = {{164 / 255.f, 76 / 255.f, 0.f},
                                {44 / 255.f, 0.f, 94 / 255.f},
                                {0.f, 91 / 255.f, 94 / 255.f},
                                {183 / 255.f, 5 / 255.f, 0.f}};
  PrefsInitialize();
  PrefsInitialize();  // Global survives a scene reload: the colours must not be added again
  const auto& colors = Global::Instance()->CarColorList;
  // A second start that appended would leave 8 entries. The assertion also guards the indexing
  // below.
  ASSERT_EQ(colors.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(colors[i].r, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(colors[i].g, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(colors[i].b, expected[i][2]) << i;
  }
}
