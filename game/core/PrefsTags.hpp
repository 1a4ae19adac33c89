/*
 * Gathers the text constants for stored preferences and digit models, plus the table of values a
 * fresh store receives. WriteMissingPrefsDefaults walks that table and stores a value only where
 * the key is absent, so a changed default reaches new stores but not existing ones. Changing a
 * key's text makes the value saved under the old text unreachable.
 */
#pragma once
// Keys of the preferences store, and the first-start defaults written for them.
#include <array>
#include <string_view>

struct PrefsTags {
  static constexpr const char* curSelectCar = "curSelectCar";
  static constexpr const char* curSelectCarType = "curSelectCarType";
  static constexpr const char* bestScore = "bestScore";
  static constexpr const char* diamond = "diamond";
  static constexpr const char* cumulativeDiamond = "cumulativeDiamond";
  static constexpr const char* checkPointStars1 = "checkPointStars1";
  // Keys 2 to 4 start at -1 while key 1 starts at 0, so readers must expect a negative number
  // here.
  static constexpr const char* checkPointStars2 = "checkPointStars2";
  static constexpr const char* checkPointStars3 = "checkPointStars3";
  static constexpr const char* checkPointStars4 = "checkPointStars4";
  // The default is 0, so despite the name a fresh store reads 0 here, not 1. The same holds for
  // isFirstTimeStartGame.
  static constexpr const char* isFirstTimeLoadCheckPointData = "isFirstTimeLoadCheckPointData";
  // The stored text lacks the constant's prefix: achievement_feverMode is saved as "feverMode".
  // These five texts equal the LabelType texts in DataEnums.cpp, as cumulativeDiamond above does.
  static constexpr const char* achievement_scoreInSingleRound = "scoreInSingleRound";
  static constexpr const char* achievement_consecutivePerfectTurns = "consecutivePerfectTurns";
  static constexpr const char* achievement_feverMode = "feverMode";
  static constexpr const char* achievement_exactilyScore = "exactilyScore";
  static constexpr const char* achievement_scoreWithoutPerfectTurns = "scoreWithoutPerfectTurns";
  static constexpr const char* setting_Music = "Music";
  static constexpr const char* setting_Vibrate = "Vibrate";
  // Starts at 0, unlike the other three settings, which start at 1.
  static constexpr const char* setting_HightQuality = "HightQuality";
  static constexpr const char* setting_PersonalizedAD = "PersonalizedAD";
  static constexpr const char* GDPR = "GDPR";
  static constexpr const char* isFirstTimeStartGame = "isFirstTimeStartGame";
  static constexpr const char* showGuidance_TapAndHolo = "showGuidance_TapAndHolo";
  static constexpr const char* showGuidance_KeepHoloing = "showGuidance_KeepHoloing";
  static constexpr const char* PlayerAge = "PlayerAge";  // no default: the consent dialog writes it

  // Digit models of the curve number signs; the digit 0 model is the one numbered 10.
  static constexpr const char* trackNum_0 = "TrackNum/Model_Scene_Number_10";
  // From here to 9 the digit and the model number agree. These are model paths, not preference
  // keys, and have no row in the defaults table.
  static constexpr const char* trackNum_1 = "TrackNum/Model_Scene_Number_01";
  static constexpr const char* trackNum_2 = "TrackNum/Model_Scene_Number_02";
  static constexpr const char* trackNum_3 = "TrackNum/Model_Scene_Number_03";
  static constexpr const char* trackNum_4 = "TrackNum/Model_Scene_Number_04";
  static constexpr const char* trackNum_5 = "TrackNum/Model_Scene_Number_05";
  static constexpr const char* trackNum_6 = "TrackNum/Model_Scene_Number_06";
  static constexpr const char* trackNum_7 = "TrackNum/Model_Scene_Number_07";
  static constexpr const char* trackNum_8 = "TrackNum/Model_Scene_Number_08";
  static constexpr const char* trackNum_9 = "TrackNum/Model_Scene_Number_09";
};

// One row of the defaults table. The array size is written out by hand: a row too many fails to
// compile, but a row too few compiles and leaves a last row with a null key.
struct PrefsDefault {
  const char* key;
  // Stored with SetInt, so on/off settings are kept as 1 or 0; for curSelectCarType the default 1
  // equals CarType::Normal.
  int value;
};

// Every key with a first-start default, in the order start-up writes them.
inline constexpr std::array<PrefsDefault, 23> kPrefsDefaults{{
    {PrefsTags::curSelectCar, 0},
    {PrefsTags::curSelectCarType, 1},
    {PrefsTags::bestScore, 0},
    {PrefsTags::diamond, 0},
    {PrefsTags::cumulativeDiamond, 0},
    {PrefsTags::checkPointStars1, 0},
    {PrefsTags::checkPointStars2, -1},
    {PrefsTags::checkPointStars3, -1},
    {PrefsTags::checkPointStars4, -1},
    {PrefsTags::isFirstTimeLoadCheckPointData, 0},
    {PrefsTags::achievement_scoreInSingleRound, 0},
    {PrefsTags::achievement_consecutivePerfectTurns, 0},
    {PrefsTags::achievement_feverMode, 0},
    {PrefsTags::achievement_exactilyScore, 0},
    {PrefsTags::achievement_scoreWithoutPerfectTurns, 0},
    {PrefsTags::setting_Music, 1},
    {PrefsTags::setting_Vibrate, 1},
    {PrefsTags::setting_HightQuality, 0},
    {PrefsTags::setting_PersonalizedAD, 1},
    {PrefsTags::GDPR, 0},
    {PrefsTags::isFirstTimeStartGame, 0},
    {PrefsTags::showGuidance_TapAndHolo, 0},
    {PrefsTags::showGuidance_KeepHoloing, 0},
}};
