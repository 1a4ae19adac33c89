#pragma once
// Where the three save files live: the persistent data folder followed by their names.
#include <string>

struct SavePaths {
  std::string carCollectJsonPath;
  std::string achievementJsonPath;
  std::string checkPointJsonPath;

  static SavePaths InFolder(const std::string& persistentDataPath) {
    return SavePaths{persistentDataPath + "/CarCollectJson.json",
                     persistentDataPath + "/AchievementJson.json",
                     persistentDataPath + "/CheckPointJson.json"};
  }
};

// Reads a shipped text asset, "Configure/TrackJson" -> "<assetsRoot>/Configure/TrackJson.json".
bool ReadTextAsset(const std::string& assetsRoot, const std::string& name, std::string& out);
