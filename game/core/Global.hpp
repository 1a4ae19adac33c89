#pragma once
// The one shared state of the game: run values, loaded data and cross-screen flags. Created on
// first access and kept for the whole process, across scene reloads. Every member is a plain
// stored value; the rules around them live with the code that sets them.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/AchievementClass.hpp"
#include "data/CarData.hpp"
#include "data/CheckPointClass.hpp"
#include "data/ColorData.hpp"
#include "data/LevelJsonData.hpp"
#include "data/TrackJsonData.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class Global {
 public:
  enum class TrackType {
    track_01 = 0,
    curve90_01_left = 1,
    curve90_01_right = 2,
    curve180_01_left = 3,
    curve180_01_right = 4,
    curve270_01_left_H = 5,
    curve270_01_right_H = 6,
    curve270_01_left_D = 7,
    curve270_01_right_D = 8,
  };
  enum class TurnDirection { none = 0, left = 1, right = 2 };
  enum class GameType { EndlessMode = 0, CheckPointModel = 1 };
  enum class SpawnSelectCarPlace { CarObj = 0, SettlementCamera = 1 };

  static Global* Instance();

  // The single random source: a uniform integer in [low, high); low when the range is empty.
  int GetRandom(int low, int high);
  // Makes the draws repeatable (the app's --seed); by default the source is seeded from the clock.
  void SetRandomSeed(uint64_t seed);

  // Run score and combos.
  int Score = 0;
  int Combo = 0;
  int CurMaxCombo = 0;
  int ScoreWithoutPrefectTurns = 0;
  int EndlessPassCurveNum = 0;
  int Heart = 0;
  int CurColorId = 0;

  // Speed and endless levels.
  float MoveSpeed = 0.0f;
  float TargetMoveSpeed = 3.5f;
  int CurLevelNum = 0;
  int LevelUpCoinNum = 0;
  int TrackNum = 1;
  int TrackDestoryNum = 0;
  int CurLevelCurveNum = -1;
  bool IsStartTrackSplicing = false;

  // Level mode.
  GameType gameType = GameType::EndlessMode;
  bool IsPassLevel = false;
  std::string CurCheckPointIdName;  // empty until a level is played
  int CurHeartNum = 0;
  int CurLevelTrackNums = 0;
  int CurLevelHadPassTrackNums = 0;
  int CheckPointStars1 = -1;
  int CheckPointStars2 = -1;
  int CheckPointStars3 = -1;
  int CheckPointStars4 = -1;
  bool IsStartCheckPoint2 = false;
  bool IsStartCheckPoint3 = false;
  bool IsStartCheckPoint4 = false;
  bool IsCheckPointPanelActive = false;

  // Run control and revive.
  bool IsStartGame = false;
  bool CanStartGame = false;
  bool IsContinue = false;
  int ContinueTime = 0;
  bool IsChangeCameraView = false;

  // Game data, in file order. Lists are cleared and refilled in place, never replaced. The
  // per-class car lists share their objects with CarCollectDataList.
  std::vector<TrackJsonData> TrackJsonDataList;
  std::vector<TrackJsonData> CheckPointTrackJsonDataList;
  std::vector<LevelJsonData> LevelJsonDataList;
  std::vector<std::shared_ptr<CarData>> CarCollectDataList;
  std::vector<std::shared_ptr<CarData>> Car1CollectDataList;
  std::vector<std::shared_ptr<CarData>> Car2CollectDataList;
  std::vector<std::shared_ptr<CarData>> Car3CollectDataList;
  std::vector<std::shared_ptr<CarData>> CarVIPCollectDataList;
  std::vector<std::shared_ptr<AchievementClass>> AchievementClassList;
  std::vector<std::shared_ptr<CheckPointClass>> CheckPointClssList;
  std::vector<ColorData> CarColorList;

  std::vector<engine::Vector3> trackHeartPosList;
  std::vector<engine::Vector3> heartPosList;
  std::vector<std::string> piaoyiSoundsList;

  // Scene references, location and device.
  engine::Ref<engine::GameObject> CurCarObj;
  engine::Ref<engine::GameObject> Chelun;
  bool NetConnect = false;
  bool IsEurope = false;
  bool IsDeleteData = false;
  int ThisRoundFPS = 0;

  Global(const Global&) = delete;

 private:
  friend void ResetGlobalForTests();
  Global();
  Global& operator=(const Global&) = default;  // only for the reset of tests
  std::mt19937_64 random_;
};
