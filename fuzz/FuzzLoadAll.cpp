// A whole data load with one fuzzed save (the first byte picks which) over the shipped data;
// after it, saving everything and loading again must be clean: nothing set aside.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzCommon.hpp"
#include "core/Global.hpp"
#include "data/GameSaves.hpp"
#include "data/LoadData.hpp"
#include "engine/core/PlayerPrefs.hpp"

namespace fs = std::filesystem;

namespace {

// The lists sit on the Global singleton and outlive one input, so they are emptied before each
// load; otherwise rows from an earlier load could satisfy or upset the counts checked later.
void ClearLists() {
  Global* g = Global::Instance();
  g->TrackJsonDataList.clear();
  g->CheckPointTrackJsonDataList.clear();
  g->LevelJsonDataList.clear();
  g->CarCollectDataList.clear();
  g->Car1CollectDataList.clear();
  g->Car2CollectDataList.clear();
  g->Car3CollectDataList.clear();
  g->CarVIPCollectDataList.clear();
  g->AchievementClassList.clear();
  g->CheckPointClssList.clear();
}

// Looks only at the top level of `dir`, and matches ".bad" anywhere in a file name.
bool AnySetAside(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad") != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is the selector, so an empty input has nothing to choose with.
  if (size == 0) return 0;
  fuzz::Quiet();
  const fs::path dir = fuzz::ScratchDir("loadall") / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  GameSaves saves(dir.string());
  const SavePaths& p = saves.Paths();
  const std::string* targets[] = {&p.carCollectJsonPath, &p.achievementJsonPath, &p.checkPointJsonPath};
  // Remainder and quotient of the same byte steer file and flag apart from each other: 7 gives 7 %
  // 3 = 1, the achievement save, and (7 / 3) & 1 = 0; 3 gives the car save and flag 1.
  const std::string& target = *targets[data[0] % 3];
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the load.
  std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  // Wiping comes first, or it would take the flag with it.
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetInt("isFirstTimeLoadCheckPointData", (data[0] / 3) & 1);
  ClearLists();
  {
    LoadData loader(SKID_SOURCE_ASSETS, dir.string(), &saves);
    loader.LoadAll();
  }
  Global* g = Global::Instance();
  fuzz::Check(!g->CarCollectDataList.empty(), "no cars after a load over the shipped data");
  fuzz::Check(!g->CheckPointClssList.empty(), "no levels after a load over the shipped data");
  // The fuzzed save may rightly have been set aside. Its leftovers go now, so the later check
  // speaks only of the saves written below.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad") != std::string::npos) fs::remove(e.path());

  saves.SaveCarCollectJsonData();
  saves.SaveAchievementJsonData();
  saves.SaveCheckPointJsonData();
  // Counted before ClearLists empties the lists.
  const size_t cars = g->CarCollectDataList.size(), levels = g->CheckPointClssList.size();
  ClearLists();
  engine::PlayerPrefs::SetInt("isFirstTimeLoadCheckPointData", 1);
  {
    LoadData loader(SKID_SOURCE_ASSETS, dir.string(), &saves);
    loader.LoadAll();
  }
  fuzz::Check(!AnySetAside(dir), "our own saves were set aside on the next load");
  fuzz::Check(g->CarCollectDataList.size() == cars, "the car count changed over a save and load");
  fuzz::Check(g->CheckPointClssList.size() == levels, "the level count changed over a save and load");
  return 0;
}
