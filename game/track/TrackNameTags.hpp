/*
 * Gathers the track piece paths as compile-time constants. TrackSpawn picks curves through its own
 * table of these names, and ResMgr::WarmPlayModels lists them all, so a new piece has to be added
 * there to be warmed.
 */
#pragma once
// Names of the track pieces below "Prefab/Track3/".
class TrackNameTags {
 public:
  // Serves twice: as a resource path for warming, and as the child path by which TrackSpawn::Awake
  // finds the start piece.
  static constexpr const char* startTrack = "StartTrack/Model_Track_Start";
  static constexpr const char* minTrack_01 = "Model_Track_01";
  static constexpr const char* track_03 = "Model_Track_03";
  static constexpr const char* track_04 = "Model_Track_04";
  static constexpr const char* track_05 = "Model_Track_05";
  static constexpr const char* levelUpTrack = "LevelUpTrack";
  static constexpr const char* checkPointEndTrack = "CheckPointEndTrack";
  static constexpr const char* levelJudgeTrack = "LevelJudgeTrack";
  static constexpr const char* curve90Left_01 = "Model_Curve_90_01_L";
  static constexpr const char* curve90Right_01 = "Model_Curve_90_01_R";
  static constexpr const char* curve180Left_01 = "Model_Curve_180_01_L";
  static constexpr const char* curve180Right_01 = "Model_Curve_180_01_R";
  // The 01 or 02 does not follow the ending: left pairs 02 with H, right pairs 01 with H.
  static constexpr const char* curve270LeftH_01 = "Model_Curve_270_02_L_H";
  static constexpr const char* curve270RightH_01 = "Model_Curve_270_01_R_H";
  static constexpr const char* curve270LeftD_01 = "Model_Curve_270_01_L_D";
  static constexpr const char* curve270RightD_01 = "Model_Curve_270_02_R_D";
};
