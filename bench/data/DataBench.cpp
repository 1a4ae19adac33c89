// Start-up loading of the game data and the cost of each save, with the data the game ships.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "data/GameSaves.hpp"
#include "data/LoadData.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/PlayerPrefs.hpp"

namespace fs = std::filesystem;

namespace {

struct DataFolder {
  fs::path path = fs::temp_directory_path() /
                  ("skid_databench_" + std::to_string(std::random_device{}()));
  DataFolder() { fs::create_directories(path); }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void ClearLists() {
  Global* g = Global::Instance();
  g->CarCollectDataList.clear();
  g->AchievementClassList.clear();
  g->CheckPointClssList.clear();
}

// Loads the shipped data once and writes the three saves from it, as after a first session.
void WriteSaves(const DataFolder& folder, GameSaves& saves) {
  engine::PlayerPrefs::DeleteAll();
  ClearLists();
  LoadData loader(SKID_SOURCE_ASSETS, folder.path.string(), &saves);
  loader.LoadAll();
  saves.SaveCarCollectJsonData();
  saves.SaveAchievementJsonData();
  saves.SaveCheckPointJsonData();
}

void BM_StartUpLoadWithSaves(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  DataFolder folder;
  GameSaves saves(folder.path.string());
  WriteSaves(folder, saves);
  for (auto _ : state) {
    // The level list is kept over reloads; clear it so every round reads its save again.
    ClearLists();
    LoadData loader(SKID_SOURCE_ASSETS, folder.path.string(), &saves);
    loader.LoadAll();
    benchmark::DoNotOptimize(Global::Instance()->CheckPointClssList.data());
  }
}
BENCHMARK(BM_StartUpLoadWithSaves)->Unit(benchmark::kMicrosecond);

template <void (GameSaves::*Save)()>
void BM_Save(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  DataFolder folder;
  GameSaves saves(folder.path.string());
  WriteSaves(folder, saves);
  for (auto _ : state) (saves.*Save)();
}
BENCHMARK(BM_Save<&GameSaves::SaveCarCollectJsonData>)->Name("BM_SaveCarCollect")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save<&GameSaves::SaveAchievementJsonData>)->Name("BM_SaveAchievements")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save<&GameSaves::SaveCheckPointJsonData>)->Name("BM_SaveCheckPoints")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
