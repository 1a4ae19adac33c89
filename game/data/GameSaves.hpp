#pragma once
// The three save writers: each rewrites its file whole from its list in Global, in the save
// layout. The audio manager owns one of these (it survives scene reloads) and the screens that
// change progress call it.
#include <string>
#include <vector>

#include "data/SavePaths.hpp"
#include "data/SaveRecords.hpp"

class GameSaves {
 public:
  explicit GameSaves(const std::string& persistentDataPath);

  void SaveCarCollectJsonData();
  void SaveAchievementJsonData();
  void SaveCheckPointJsonData();

  // The writers proper: build the save records and write the file. False when it could not be
  // written (the old file, if any, is then left as it was).
  bool SaveCarCollectJson(const std::string& path);
  bool SaveAchievementJson(const std::string& path);
  bool SaveCheckPointJson(const std::string& path);

  const SavePaths& Paths() const { return paths_; }

  // Scratch lists, rebuilt at every save.
  std::vector<SaveCarData> saveCarDataList;
  std::vector<SaveCheckPointData> saveCheckPointDataList;
  std::vector<SaveAchievementDataClass> saveAchievementDataList;

 private:
  SavePaths paths_;
};
