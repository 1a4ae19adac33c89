/*
 * Keeps an achievement's fields behind plain getters and setters. Since no setter announces a
 * change, code that alters a record has to invoke the callback afterwards.
 */
#pragma once
// One achievement. Its row registers OnAchievementChange; the record never calls it itself.
#include <functional>
#include <string>

#include "data/DataEnums.hpp"

class AchievementClass {
 public:
  int Id() const { return id; }
  void SetId(int v) { id = v; }
  LabelType LabeType() const { return labelType; }
  void SetLabeType(LabelType v) { labelType = v; }
  bool IsShowCumulative() const { return isShowCumulative; }
  void SetIsShowCumulative(bool v) { isShowCumulative = v; }
  int Condition() const { return condition; }
  void SetCondition(int v) { condition = v; }
  const std::string& Descirbe() const { return describe; }
  void SetDescirbe(const std::string& v) { describe = v; }
  ::UnlockType UnlockType() const { return unlockType; }
  // The :: is needed because inside the class the plain name UnlockType means the getter.
  void SetUnlockType(::UnlockType v) { unlockType = v; }
  int UnlockCost() const { return unlockCost; }
  void SetUnlockCost(int v) { unlockCost = v; }
  int RewardDiamond() const { return rewardDiamond; }
  void SetRewardDiamond(int v) { rewardDiamond = v; }
  int CurUnlockCost() const { return curUnlockCost; }
  void SetCurUnlockCost(int v) { curUnlockCost = v; }
  int Status() const { return status; }
  void SetStatus(int v) { status = v; }

  // Holds a single listener, so a second registration replaces the first. Calling it while empty
  // throws, so test it first.
  std::function<void()> OnAchievementChange;

 private:
  int id = 0;
  // LabelType has no "none" value, so an unfilled record looks like a scoreInSingleRound one.
  LabelType labelType = LabelType::scoreInSingleRound;
  bool isShowCumulative = false;
  int condition = 0;
  std::string describe;
  ::UnlockType unlockType = ::UnlockType::diamond;
  int unlockCost = 0;
  int rewardDiamond = 0;
  int curUnlockCost = 0;
  int status = 0;
};
