#include "data/LoadData.hpp"

#include <utility>

#include "core/Global.hpp"
#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "data/DataJson.hpp"
#include "data/GameSaves.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Application.hpp"

namespace {
LoadData* g_instance = nullptr;

constexpr const char* kTrackJson = "Configure/TrackJson";
constexpr const char* kCheckPointTrackJson = "Configure/CheckPointTrackJson";
constexpr const char* kLevelJson = "Configure/LevelJson";
constexpr const char* kCarCollectJson = "Configure/CarCollectJson";
constexpr const char* kAchievementJson = "Configure/AchievementJson";
constexpr const char* kCheckPointJson = "Configure/CheckPointJson";

template <class T>
void ComplainShipped(const std::string& name, const DataReadResult<T>& r) {
  engine::Debug::LogWarning("错误！！！内置数据 " + name + " 无法读取：" + r.error);
}

}  // namespace

LoadData::LoadData() : saves_(nullptr) {}

void LoadData::Awake() {
  if (assetsRoot_.empty()) {
    assetsRoot_ = engine::Resources::Root();
    persistentDataPath_ = engine::Application::persistentDataPath();
    paths_ = SavePaths::InFolder(persistentDataPath_);
    if (AudioManager* audio = AudioManager::Instance()) saves_ = audio->Saves();
  }
  g_instance = this;
  LoadAll();
}

LoadData::LoadData(std::string assetsRoot, std::string persistentDataPath, GameSaves* saves)
    : assetsRoot_(std::move(assetsRoot)),
      persistentDataPath_(std::move(persistentDataPath)),
      paths_(SavePaths::InFolder(persistentDataPath_)),
      saves_(saves) {
  g_instance = this;
}

LoadData::~LoadData() {
  if (g_instance == this) g_instance = nullptr;
}

LoadData* LoadData::Instance() { return g_instance; }

void LoadData::LoadAll() {
  engine::Debug::Log(persistentDataPath_);
  LoadTrackJsonData();
  LoadLevelJsonData();
  LoadCarCollectData();
  LoadAchievementData();
  LoadCheckPointData();
  LoadCheckPointTrackJsonData();
}

bool LoadData::ReadShipped(const std::string& name, std::string& out) const {
  if (ReadTextAsset(assetsRoot_, name, out)) return true;
  engine::Debug::LogWarning("错误！！！缺少内置数据 " + name);
  return false;
}

bool LoadData::ReadSave(const std::string& path, std::string& out) const {
  return engine::ReadWholeFile(path, out) && !IsBlankText(out);
}

void LoadData::SetBadSaveAside(const std::string& path, const std::string& reason) const {
  std::string aside = engine::SetFileAside(path);
  engine::Debug::LogWarning("save file " + path + " is broken (" + reason + "); kept as " + aside +
                            ", loading the shipped data");
}

void LoadData::LoadTrackJsonData() {
  auto& list = Global::Instance()->TrackJsonDataList;
  list.clear();
  std::string text;
  if (!ReadShipped(kTrackJson, text)) return;
  auto r = ReadTrackJsonArray(text);
  if (!r.ok) return ComplainShipped(kTrackJson, r);
  list = std::move(r.items);
}

void LoadData::LoadCheckPointTrackJsonData() {
  auto& list = Global::Instance()->CheckPointTrackJsonDataList;
  list.clear();
  std::string text;
  if (!ReadShipped(kCheckPointTrackJson, text)) return;
  auto r = ReadTrackJsonArray(text);
  if (!r.ok) return ComplainShipped(kCheckPointTrackJson, r);
  list = std::move(r.items);
}

void LoadData::LoadLevelJsonData() {
  auto& list = Global::Instance()->LevelJsonDataList;
  list.clear();
  std::string text;
  if (!ReadShipped(kLevelJson, text)) return;
  auto r = ReadLevelJsonArray(text);
  if (!r.ok) return ComplainShipped(kLevelJson, r);
  list = std::move(r.items);
}

void LoadData::LoadCarCollectData() {
  Global* g = Global::Instance();
  g->CarCollectDataList.clear();
  g->Car1CollectDataList.clear();
  g->Car2CollectDataList.clear();
  g->Car3CollectDataList.clear();
  g->CarVIPCollectDataList.clear();

  std::string savedText;
  const bool haveSave = ReadSave(paths_.carCollectJsonPath, savedText);
  engine::Debug::Log(haveSave ? "persistentDataPath" : "Resources.Load");

  std::string shippedText;
  const bool haveShipped = ReadShipped(kCarCollectJson, shippedText);
  const int shippedCount = haveShipped ? JsonArrayCount(shippedText) : -1;

  bool catalogueChanged = false;
  DataReadResult<std::shared_ptr<CarData>> cars;
  if (haveSave) {
    cars = ReadCarDataArray(savedText);
    if (!cars.ok) {
      SetBadSaveAside(paths_.carCollectJsonPath, cars.error);
    } else if (shippedCount >= 0 && static_cast<int>(cars.items.size()) != shippedCount) {
      // The catalogue grew or shrank in an update: the shipped one replaces the save (by count
      // only, as the old save has no way to say which of its cars are which).
      cars.ok = false;
      catalogueChanged = true;
    }
  }
  if (!cars.ok && haveShipped) {
    cars = ReadCarDataArray(shippedText);
    if (!cars.ok) {
      ComplainShipped(kCarCollectJson, cars);
      catalogueChanged = false;
    }
  }
  if (cars.ok) g->CarCollectDataList = std::move(cars.items);

  if (catalogueChanged) {
    if (saves_) saves_->SaveCarCollectJsonData();
    engine::Debug::Log("有新数据加进来了");
  }

  if (g->CarCollectDataList.empty()) {
    engine::Debug::Log("错误！！！车辆信息不可能为空");
    return;
  }
  for (size_t i = 0; i < g->CarCollectDataList.size(); ++i) {
    const auto& car = g->CarCollectDataList[i];
    car->SetIdInParent(static_cast<int>(i));
    switch (car->CarType()) {
      case CarType::Normal: g->Car1CollectDataList.push_back(car); break;
      case CarType::Classic: g->Car2CollectDataList.push_back(car); break;
      case CarType::Ultimate: g->Car3CollectDataList.push_back(car); break;
      case CarType::VIP: g->CarVIPCollectDataList.push_back(car); break;
      default: engine::Debug::Log("错误！！！车辆信息有误！！！"); break;
    }
  }
}

void LoadData::LoadAchievementData() {
  auto& list = Global::Instance()->AchievementClassList;
  list.clear();
  std::string text;
  if (ReadSave(paths_.achievementJsonPath, text)) {
    auto r = ReadAchievementArray(text);
    if (r.ok) {
      list = std::move(r.items);
      return;
    }
    SetBadSaveAside(paths_.achievementJsonPath, r.error);
  }
  if (!ReadShipped(kAchievementJson, text)) return;
  auto r = ReadAchievementArray(text);
  if (!r.ok) return ComplainShipped(kAchievementJson, r);
  list = std::move(r.items);
}

void LoadData::LoadCheckPointData() {
  auto& list = Global::Instance()->CheckPointClssList;
  // The levels in memory are the authoritative copy; only the erase-all path clears them.
  if (!list.empty()) return;

  const bool firstLoad = engine::PlayerPrefs::GetInt(PrefsTags::isFirstTimeLoadCheckPointData) == 0;
  DataReadResult<std::shared_ptr<CheckPointClass>> r;
  std::string text;
  if (ReadSave(paths_.checkPointJsonPath, text)) {
    r = ReadCheckPointArray(text, !firstLoad);
    if (!r.ok) SetBadSaveAside(paths_.checkPointJsonPath, r.error);
  }
  if (!r.ok) {
    if (!ReadShipped(kCheckPointJson, text)) return;
    r = ReadCheckPointArray(text, !firstLoad);
    if (!r.ok) return ComplainShipped(kCheckPointJson, r);
  }
  list = std::move(r.items);
  if (firstLoad) engine::PlayerPrefs::SetInt(PrefsTags::isFirstTimeLoadCheckPointData, 1);
}
