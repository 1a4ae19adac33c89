/*
 * Gathers the tag strings in one place as compile-time constants, so that code comparing tags
 * shares one spelling with the objects that carry them.
 */
#pragma once
// Tags of the trigger volumes and objects the car reacts to.
class ObjTags {
 public:
  static constexpr const char* turnPoint = "TurnPoint";
  static constexpr const char* straightPoint = "StraightPoint";
  static constexpr const char* swingPoint = "SwingPoint";
  static constexpr const char* wall = "Wall";
  static constexpr const char* diamond = "Diamond";
  // The text has no "t" before the 1, and PieceAnatomy.hpp gives this gate the same spelling;
  // changing it here alone would part the two.
  static constexpr const char* comboPoint1 = "ComboPoin1";
  static constexpr const char* comboPoint2 = "ComboPoint2";
  static constexpr const char* scorePoint = "ScorePoint";
  static constexpr const char* levelUpPoint = "LevelUpPoint";
  static constexpr const char* levelUpEffectClosePoint = "LevelUpEffectClosePoint";
  static constexpr const char* levelJudgePoint = "LevelJudgePoint";
  static constexpr const char* speedReducePoint = "SpeedReducePoint";
  static constexpr const char* checkPointEndPoint = "CheckPointEndPoint";
  static constexpr const char* heartPoint = "HeartPoint";
  static constexpr const char* newBestPoint = "NewBestPoint";
  static constexpr const char* road = "Road";
  static constexpr const char* chelun = "chelun";
};
