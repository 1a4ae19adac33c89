#include "data/GameSaves.hpp"

#include <filesystem>
#include <system_error>

#include "core/Global.hpp"
#include "data/DataJson.hpp"
#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// An existing file is not deleted first: the new text replaces it by an atomic rename, so a
// crash mid-save leaves the old file whole.
template <class Write>
void SaveTo(const std::string& path, Write write) {
  if (Exists(path)) {
    engine::Debug::Log("delete");
    write(path);
  } else {
    if (write(path)) engine::Debug::Log("save");
  }
}

// A file that cannot be written keeps its newest text in memory and is retried with back-off;
// the complaint is made once per spell of failures, not at every save.
bool WriteOrComplain(const std::string& path, const std::string& text) {
  const bool wasFailing = engine::DataWrites::Failing(path);
  if (engine::DataWrites::Write(path, text)) return true;
  if (!wasFailing && engine::DataWrites::Enabled()) engine::Debug::LogWarning("错误！！！存档写入失败：" + path);
  return false;
}

}  // namespace

bool ReadTextAsset(const std::string& assetsRoot, const std::string& name, std::string& out) {
  return engine::ReadWholeFile(assetsRoot + "/" + name + ".json", out);
}

GameSaves::GameSaves(const std::string& persistentDataPath)
    : paths_(SavePaths::InFolder(persistentDataPath)) {}

void GameSaves::SaveCarCollectJsonData() {
  SaveTo(paths_.carCollectJsonPath, [this](const std::string& p) { return SaveCarCollectJson(p); });
}

void GameSaves::SaveAchievementJsonData() {
  SaveTo(paths_.achievementJsonPath,
         [this](const std::string& p) { return SaveAchievementJson(p); });
}

void GameSaves::SaveCheckPointJsonData() {
  SaveTo(paths_.checkPointJsonPath, [this](const std::string& p) { return SaveCheckPointJson(p); });
}

bool GameSaves::SaveCarCollectJson(const std::string& path) {
  saveCarDataList.clear();
  std::vector<DataJson> objects;
  for (const auto& car : Global::Instance()->CarCollectDataList) {
    saveCarDataList.push_back(ToSaveCarData(*car));
    objects.push_back(ToJson(saveCarDataList.back()));
  }
  return WriteOrComplain(path, SaveLinesText(objects));
}

bool GameSaves::SaveAchievementJson(const std::string& path) {
  saveAchievementDataList.clear();
  std::vector<DataJson> objects;
  for (const auto& a : Global::Instance()->AchievementClassList) {
    saveAchievementDataList.push_back(ToSaveAchievementData(*a));
    objects.push_back(ToJson(saveAchievementDataList.back()));
  }
  return WriteOrComplain(path, SaveLinesText(objects));
}

bool GameSaves::SaveCheckPointJson(const std::string& path) {
  saveCheckPointDataList.clear();
  std::vector<DataJson> objects;
  for (const auto& level : Global::Instance()->CheckPointClssList) {
    saveCheckPointDataList.push_back(ToSaveCheckPointData(*level));
    objects.push_back(ToJson(saveCheckPointDataList.back()));
  }
  return WriteOrComplain(path, SaveLinesText(objects));
}
