#pragma once
// One endless level: its speed, the recipes it may lay and its level-up reward.
#include <utility>
#include <vector>

struct LevelJsonData {
  int level = 0;
  float moveSpeed = 0.0f;
  std::vector<int> trackNums;  // one is drawn at random
  int coinNum = 0;             // diamonds at the level-up trigger

  LevelJsonData() = default;
  LevelJsonData(int level_, float moveSpeed_, std::vector<int> trackNums_, int coinNum_)
      : level(level_), moveSpeed(moveSpeed_), trackNums(std::move(trackNums_)), coinNum(coinNum_) {}
};
