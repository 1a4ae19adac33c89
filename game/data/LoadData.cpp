#include "data/LoadData.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/Global.hpp"
#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "data/DataJson.hpp"
#include "data/GameSaves.hpp"
#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Application.hpp"

namespace {

constexpr const char* kTrackJson = "Configure/TrackJson";
constexpr const char* kCheckPointTrackJson = "Configure/CheckPointTrackJson";
constexpr const char* kLevelJson = "Configure/LevelJson";
constexpr const char* kCarCollectJson = "Configure/CarCollectJson";
constexpr const char* kAchievementJson = "Configure/AchievementJson";
constexpr const char* kCheckPointJson = "Configure/CheckPointJson";

// The first shipped file that could not be read in the last load ("" when all were fine).
std::string g_brokenShipped;

// A shipped file that cannot be read is a broken install: whatever a run earns on the missing
// data would be fake, so from here on nothing is saved.
void MarkBrokenInstall(const std::string& name) {
  if (g_brokenShipped.empty()) g_brokenShipped = name + ".json";
  engine::DataWrites::Disable("the shipped file " + name + ".json is damaged or missing (reinstall the game)");
}

template <class T>
void ComplainShipped(const std::string& name, const DataReadResult<T>& r) {
  engine::Debug::LogWarning("错误！！！内置数据 " + name + " 无法读取：" + r.error);
  MarkBrokenInstall(name);
}


// The class list (1 to 4) a car is addressed by in the selection preferences.
int ClassNumber(CarType type) { return static_cast<int>(type); }

// Name of the car the selection preferences point at within a catalogue in file order, or "".
std::string SelectedCarName(const std::vector<std::shared_ptr<CarData>>& cars) {
  const int type = engine::PlayerPrefs::GetInt(PrefsTags::curSelectCarType);
  const int index = engine::PlayerPrefs::GetInt(PrefsTags::curSelectCar);
  int seen = 0;
  for (const auto& car : cars) {
    if (ClassNumber(car->CarType()) != type) continue;
    if (seen++ == index) return car->CarName();
  }
  return {};
}

// A shipped catalogue with a new count replaces the save: ownership, paint and the advert presses
// already made carry over, by name, to every car that is in both lists.
void CarryOverPlayerCars(const std::vector<std::shared_ptr<CarData>>& saved,
                         const std::vector<std::shared_ptr<CarData>>& shipped) {
  std::unordered_map<std::string, const CarData*> byName;
  for (const auto& car : saved) byName.emplace(car->CarName(), car.get());  // first one wins
  for (const auto& car : shipped) {
    auto it = byName.find(car->CarName());
    if (it == byName.end()) continue;
    const CarData& old = *it->second;
    car->SetIsGet(old.IsGet());
    car->SetColorId(old.ColorId());
    // For an advert car the cost is the count of presses still needed; a price of any other kind
    // is the shipped one. Never more presses than the new offer asks.
    if (car->UnlockType() == UnlockType::adv && old.UnlockType() == UnlockType::adv)
      car->SetUnlockCost(std::clamp(old.UnlockCost(), 0, car->UnlockCost()));
  }
}

// Points the selection preferences at the named car, else at the first owned car (else the first).
void ReselectCar(const Global& g, const std::string& name) {
  const CarData* pick = nullptr;
  for (const auto& car : g.CarCollectDataList)
    if (!name.empty() && car->CarName() == name) { pick = car.get(); break; }
  for (const auto& car : g.CarCollectDataList)
    if (!pick && car->IsGet() == 1) pick = car.get();
  if (!pick) pick = g.CarCollectDataList.front().get();
  const std::vector<std::shared_ptr<CarData>>* lists[] = {
      &g.Car1CollectDataList, &g.Car2CollectDataList, &g.Car3CollectDataList,
      &g.CarVIPCollectDataList};
  for (int type = 1; type <= 4; ++type) {
    const auto& list = *lists[type - 1];
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].get() != pick) continue;
      engine::PlayerPrefs::SetInt(PrefsTags::curSelectCarType, type);
      engine::PlayerPrefs::SetInt(PrefsTags::curSelectCar, static_cast<int>(i));
      return;
    }
  }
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
  PublishInstance();
  LoadAll();
}

LoadData::LoadData(std::string assetsRoot, std::string persistentDataPath, GameSaves* saves)
    : assetsRoot_(std::move(assetsRoot)),
      persistentDataPath_(std::move(persistentDataPath)),
      paths_(SavePaths::InFolder(persistentDataPath_)),
      saves_(saves) {
  PublishInstance();
}

LoadData::~LoadData() = default;

const std::string& LoadData::BrokenShippedFile() { return g_brokenShipped; }

void LoadData::LoadAll() {
  engine::Debug::Log(engine::HomeRelative(persistentDataPath_));
  g_brokenShipped.clear();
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
  MarkBrokenInstall(name);
  return false;
}

bool LoadData::ReadSave(const std::string& path, std::string& out) const {
  return engine::ReadWholeFile(path, out) && !IsBlankText(out);
}

void LoadData::SetBadSaveAside(const std::string& path, const std::string& reason) const {
  const std::string aside = engine::SetFileAside(path);
  engine::Debug::LogWarning("save file " + path + " is broken (" + reason + "); " +
                            (aside.empty() ? "left where it is" : "kept as " + aside) +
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
  DataReadResult<std::shared_ptr<CarData>> oldCars;  // the save, when the shipped list replaces it
  if (haveSave) {
    // Complaints about the save's classes are logged only if the save is what gets loaded.
    cars = ReadCarDataArrayQuietly(savedText);
    if (!cars.ok) {
      SetBadSaveAside(paths_.carCollectJsonPath, cars.error);
    } else if (shippedCount >= 0 && static_cast<int>(cars.items.size()) != shippedCount) {
      // The catalogue grew or shrank in an update: the shipped list replaces the save, and what
      // the player made of each car still in it is carried over below.
      oldCars = std::move(cars);
      cars = {};
      catalogueChanged = true;
    } else {
      LogComplaints(cars);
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

  std::string selectedName;
  if (catalogueChanged) {
    selectedName = SelectedCarName(oldCars.items);
    CarryOverPlayerCars(oldCars.items, g->CarCollectDataList);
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
  // The class lists may have been renumbered: the selected car stays selected, or an owned one
  // is selected if it left the catalogue.
  if (catalogueChanged) ReselectCar(*g, selectedName);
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
