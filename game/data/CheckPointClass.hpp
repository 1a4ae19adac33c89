/*
 * Stores a level's settings and progress behind getters and setters, of which only SetStatus does
 * more than store. It calls the listener directly, before returning, so other fields the listener
 * reads should be set before the status.
 */
#pragma once
// One level of CheckPoint mode. Its tile registers OnCheckPointChange and is redrawn whenever the
// level's status really changes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CheckPointClass {
 public:
  const std::string& checkPointName() const { return checkPointName_; }
  void SetCheckPointName(const std::string& v) { checkPointName_ = v; }
  int rank() const { return rank_; }
  void SetRank(int v) { rank_ = v; }
  float MoveSpeed() const { return moveSpeed_; }
  void SetMoveSpeed(float v) { moveSpeed_ = v; }
  const std::vector<int>& TrackNums() const { return trackNums_; }
  // Taken by value and moved in, so a caller passing a temporary avoids copying the list.
  void SetTrackNums(std::vector<int> v) { trackNums_ = std::move(v); }
  // Kept as text, unlike the UnlockType enum of cars and achievements; UnlockTypeTags holds the
  // texts to compare with.
  const std::string& unlockType() const { return unlockType_; }
  void SetUnlockType(const std::string& v) { unlockType_ = v; }
  int unlockCost() const { return unlockCost_; }
  void SetUnlockCost(int v) { unlockCost_ = v; }
  int costStars() const { return costStars_; }
  void SetCostStars(int v) { costStars_ = v; }
  int hadStars() const { return hadStars_; }
  void SetHadStars(int v) { hadStars_ = v; }
  int comboNum() const { return comboNum_; }
  void SetComboNum(int v) { comboNum_ = v; }
  int heartNum() const { return heartNum_; }
  void SetHeartNum(int v) { heartNum_ = v; }
  int totalHeartNum() const { return totalHeartNum_; }
  void SetTotalHeartNum(int v) { totalHeartNum_ = v; }
  int rewardDiamondNum() const { return rewardDiamondNum_; }
  void SetRewardDiamondNum(int v) { rewardDiamondNum_ = v; }
  int status() const { return status_; }
  // Only a real change is announced, so a tile redrawing itself with the same status cannot
  // start an endless round of redraws.
  void SetStatus(int v) {
    // From status 0, SetStatus(1) calls the listener once and a second SetStatus(1) returns here.
    if (v == status_) return;
    // Stored before the call, so the listener reads the new status and a nested call with the same
    // value stops at the check above.
    status_ = v;
    if (OnCheckPointChange) OnCheckPointChange();
  }
  bool isPass() const { return isPass_; }
  void SetIsPass(bool v) { isPass_ = v; }
  int curUnlockCost() const { return curUnlockCost_; }
  void SetCurUnlockCost(int v) { curUnlockCost_ = v; }

  std::function<void()> OnCheckPointChange;

 private:
  std::string checkPointName_;
  int rank_ = 0;
  float moveSpeed_ = 0.0f;
  std::vector<int> trackNums_;
  std::string unlockType_;
  int unlockCost_ = 0;
  int costStars_ = 0;
  int hadStars_ = 0;
  int comboNum_ = 0;
  int heartNum_ = 0;
  int totalHeartNum_ = 0;
  int rewardDiamondNum_ = 0;
  // Because a record starts at 0, SetStatus(0) on a new one announces nothing.
  int status_ = 0;
  bool isPass_ = false;
  int curUnlockCost_ = 0;
};
