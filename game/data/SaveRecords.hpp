#pragma once
// The records as written to the save files. Field order is the key order in the files.
#include <optional>
#include <string>
#include <vector>

struct SaveCarData {
  std::optional<std::string> carType;  // null for a car without a class
  std::string carName;
  std::optional<std::string> unlockType;
  int unlockCost = 0;
  int isGet = 0;
  int colorId = 0;
  int isGetColor2 = 0;
  int isGetColor3 = 0;
  int isGetColor4 = 0;
};

struct SaveAchievementDataClass {
  int id = 0;
  std::string label;
  bool isShowCumulative = false;
  int condition = 0;
  std::string describe;
  std::optional<std::string> unlockType;  // null for anything but diamond and adv
  int unlockCost = 0;
  int rewardDiamond = 0;
  int curUnlockCost = 0;
  int status = 0;
};

struct SaveCheckPointData {
  std::string checkPointName;
  int rank = 0;
  std::string MoveSpeed;  // shortest decimal text of the speed
  std::vector<int> TrackNums;
  std::string unlockType;
  int unlockCost = 0;
  int costStars = 0;
  int comboNum = 0;
  int heartNum = 0;
  int rewardDiamondNum = 0;
  int totalHeartNum = 0;
  int hadStars = 0;
  int status = 0;
  bool isPass = false;
  int curUnlockCost = 0;
};
