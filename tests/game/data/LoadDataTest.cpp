/*
 * Tests how LoadData fills the lists in Global from two sources: shipped JSON under an assets
 * folder and the player's saves under a data folder. Each test writes the files it needs, calls
 * StartScene to run one full load, then checks Global, PlayerPrefs, the captured log and the files
 * left on disk. State passes between loads only through Global, PlayerPrefs and those files, so a
 * test that wants to read its saves back must save first, then call ClearGlobalData, then start
 * another scene.
 */
#include "data/LoadData.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "core/PrefsTags.hpp"
#include "data/GameSaves.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PlayerPrefs;

namespace {

// One car for each of three classes. The count matters: tests that want a save loaded as it stands
// give it three cars too, and tests that want it replaced give it another number.
const char* kShippedCars =
    R"([{"carType":"Normal","carName":"N1","unlockType":"diamond","unlockCost":0,"isGet":1,"colorId":1},
{"carType":"Classic","carName":"C1","unlockType":"adv","unlockCost":3,"isGet":0,"colorId":1},
{"carType":"VIP","carName":"V1","unlockType":"rmb","unlockCost":0,"isGet":0,"colorId":1}])";

// curUnlockCost deliberately differs from unlockCost: the first load must not take it.
const char* kShippedLevels =
    R"([{"checkPointName":"1-1","rank":1,"MoveSpeed":3.5,"TrackNums":[1],"unlockType":"diamond","unlockCost":60,"costStars":0,"comboNum":2,"heartNum":3,"totalHeartNum":5,"rewardDiamondNum":20,"hadStars":0,"status":2,"isPass":false,"curUnlockCost":9},
{"checkPointName":"1-2","rank":1,"MoveSpeed":"3.6","TrackNums":[2],"unlockType":"adv","unlockCost":3,"costStars":1,"comboNum":2,"heartNum":3,"totalHeartNum":5,"rewardDiamondNum":22,"hadStars":0,"status":0,"isPass":false,"curUnlockCost":9}])";

const char* kShippedAchievements =
    R"([{"id":1,"label":"scoreInSingleRound","isShowCumulative":false,"condition":10,"describe":"Score 10","unlockType":"diamond","unlockCost":20,"rewardDiamond":10,"curUnlockCost":0,"status":0}])";

// The second TrackNum is a quoted "2" on purpose, since the first-launch test expects it to arrive
// as the integer 2. The same text serves as both the endless and the level recipes.
const char* kShippedRecipes =
    R"([{"TrackNum":1,"TrackType":[{"curveName":"90L","straightNum":3}]},{"TrackNum":"2","TrackType":[{"curveName":"180R","straightNum":1}]}])";

const char* kShippedEndless = R"([{"Level":1,"MoveSpeed":3.5,"TrackNums":[1,2],"CoinNum":10}])";

// Creates the folders first because ofstream does not. Binary mode keeps "\n" as one byte on every
// platform, so byte-for-byte comparisons hold. The temporary stream closes at the end of the
// statement, so the file is complete on return, and an existing file is replaced.
void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadText(const fs::path& p) {
  std::string out;
  engine::ReadWholeFile(p.string(), out);
  return out;
}

// Stands in for quitting the game. Global is a singleton that outlives each LoadData, and levels
// still in memory are kept by the next load, so without this call a second StartScene would not
// show what the save holds.
void ClearGlobalData() {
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

class LoadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix gives each test its own folder, so test processes running side by side do
    // not share saves.
    root_ = fs::temp_directory_path() /
            ("skid_loaddata_" + std::to_string(std::random_device{}()));
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    fs::create_directories(data_);
    WriteShipped("CarCollectJson", kShippedCars);
    WriteShipped("CheckPointJson", kShippedLevels);
    WriteShipped("AchievementJson", kShippedAchievements);
    WriteShipped("TrackJson", kShippedRecipes);
    WriteShipped("CheckPointTrackJson", kShippedRecipes);
    WriteShipped("LevelJson", kShippedEndless);
    // The wipe has to come before the SetInt below, or it would remove the first-launch flag
    // again.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(PrefsTags::isFirstTimeLoadCheckPointData, 0);
    ClearGlobalData();
    saves_ = std::make_unique<GameSaves>(data_.string());
  }
  void TearDown() override {
    ClearGlobalData();
    PlayerPrefs::DeleteAll();
    // The error_code overload reports a failed delete through ec instead of throwing, so leftover
    // files cannot fail a test that has passed.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void WriteShipped(const std::string& name, const std::string& text) {
    WriteText(assets_ / "Configure" / (name + ".json"), text);
  }

 public:
  // These three are public because the broken-save table takes their addresses as
  // &LoadDataTest::CarSave. A TEST_F body belongs to a derived class, and C++ does not let a
  // derived class form a member pointer through the base name when the member is protected.
  fs::path CarSave() const { return data_ / "CarCollectJson.json"; }
  fs::path LevelSave() const { return data_ / "CheckPointJson.json"; }
  fs::path AchievementSave() const { return data_ / "AchievementJson.json"; }


 protected:
  // A fresh scene: the loader of that scene runs everything at creation.
  void StartScene() {
    // The loader is gone when this returns; its results stay in Global. It gets a plain pointer to
    // saves_, which the fixture owns and which lives across all the scenes of a test.
    LoadData loader(assets_.string(), data_.string(), saves_.get());
    loader.LoadAll();
  }

  fs::path root_, assets_, data_;
  std::unique_ptr<GameSaves> saves_;
};

}  // namespace

TEST_F(LoadDataTest, FirstLaunchLoadsTheShippedDataAndWritesNothing) {
  LogCapture log;
  StartScene();
  Global* g = Global::Instance();
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().front().text, data_.string());  // the data folder is logged first
  EXPECT_TRUE(log.Contains("Resources.Load"));
  EXPECT_EQ(g->TrackJsonDataList.size(), 2u);
  EXPECT_EQ(g->TrackJsonDataList[1].trackNum, 2);
  EXPECT_EQ(g->CheckPointTrackJsonDataList.size(), 2u);
  EXPECT_EQ(g->LevelJsonDataList.size(), 1u);
  EXPECT_EQ(g->CarCollectDataList.size(), 3u);
  EXPECT_EQ(g->AchievementClassList.size(), 1u);
  ASSERT_EQ(g->CheckPointClssList.size(), 2u);
  // The shipped levels carry curUnlockCost 9, with unlockCost 60 and 3. After a first load the
  // counters must be 60 and 3, so a 9 here means the shipped counter was taken over.
  for (const auto& level : g->CheckPointClssList)
    EXPECT_EQ(level->curUnlockCost(), level->unlockCost()) << level->checkPointName();
  // The key is spelled out instead of taken from PrefsTags, so a change to the stored name shows
  // up here.
  EXPECT_EQ(PlayerPrefs::GetInt("isFirstTimeLoadCheckPointData"), 1);
  EXPECT_FALSE(fs::exists(CarSave()));
  EXPECT_FALSE(fs::exists(LevelSave()));
  EXPECT_FALSE(fs::exists(AchievementSave()));
}

// Level 1-2 starts with counter and cost both at 3. The counter is set to 1 and saved, and the
// second load runs with the first-launch flag already at 1, so it must give counter 1 while the
// cost stays 3.
TEST_F(LoadDataTest, LaterLoadsTakeTheSavedUnlockCounters) {
  StartScene();
  Global::Instance()->CheckPointClssList[1]->SetCurUnlockCost(1);
  saves_->SaveCheckPointJsonData();
  ClearGlobalData();
  StartScene();
  ASSERT_EQ(Global::Instance()->CheckPointClssList.size(), 2u);
  EXPECT_EQ(Global::Instance()->CheckPointClssList[1]->curUnlockCost(), 1);
  EXPECT_EQ(Global::Instance()->CheckPointClssList[1]->unlockCost(), 3);
}

TEST_F(LoadDataTest, LevelsInMemoryAreKeptOverAReload) {
  StartScene();
  auto first = Global::Instance()->CheckPointClssList[0];
  first->SetHadStars(3);
  StartScene();  // a reload without the erase path
  ASSERT_EQ(Global::Instance()->CheckPointClssList.size(), 2u);
  // Compares identity, not content: the list must still hold the very same level object. The stars
  // were never saved, so rereading the files would have lost them.
  EXPECT_EQ(Global::Instance()->CheckPointClssList[0], first);
}

TEST_F(LoadDataTest, SavedCatalogueOfTheSameSizeIsLoadedAsItIs) {
  StartScene();
  Global::Instance()->CarCollectDataList[1]->SetIsGet(1);
  Global::Instance()->CarCollectDataList[1]->SetColorId(3);
  saves_->SaveCarCollectJsonData();
  const std::string before = ReadText(CarSave());
  // Comparing the text alone would miss a rewrite with identical content; the timestamp is there
  // to catch that.
  const auto stamp = fs::last_write_time(CarSave());

  LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("persistentDataPath"));
  EXPECT_FALSE(log.Contains("有新数据加进来了"));
  EXPECT_EQ(Global::Instance()->CarCollectDataList[1]->IsGet(), 1);
  EXPECT_EQ(Global::Instance()->CarCollectDataList[1]->ColorId(), 3);
  EXPECT_EQ(ReadText(CarSave()), before);
  EXPECT_EQ(fs::last_write_time(CarSave()), stamp);
}

namespace {

// Builds one car object in the save format. The strings go in unescaped, so they must not contain
// quotes or backslashes.
std::string CarLine(const char* type, const char* name, const char* unlock, int cost, int isGet,
                    int colorId) {
  return std::string(R"({"carType":")") + type + R"(","carName":")" + name +
         R"(","unlockType":")" + unlock + R"(","unlockCost":)" + std::to_string(cost) +
         R"(,"isGet":)" + std::to_string(isGet) + R"(,"colorId":)" + std::to_string(colorId) + "}";
}

std::string CarArray(const std::vector<std::string>& cars) {
  std::string out = "[";
  for (size_t i = 0; i < cars.size(); ++i) out += (i ? ",\n" : "") + cars[i];
  return out + "]\n";
}

// unlockCost is the value carried over from the save, not the shipped price: C1 ships with 3 but
// is expected at 1 when it was saved with 1.
struct CarExpect {
  const char* name;
  int isGet, colorId, unlockCost;
};

struct CatalogueChange {
  const char* what;
  std::vector<std::string> saved;
  // selIndex counts within the class selType, not within the whole catalogue. In the reordered
  // case type 2 with index 1 means C1, the second Classic after C0; C0 is not shipped, so C1
  // becomes index 0. When the selected car itself is gone, as X9 is, the selection falls back to
  // index 0 of its class.
  int selType, selIndex;  // the selection made with the saved catalogue
  std::vector<CarExpect> expect;  // in the shipped order: N1 (Normal), C1 (Classic, adv 3), V1 (VIP)
  int wantType, wantIndex;
};

}  // namespace

// The shipped list replaces a save with another count, but what the player made of each car that
// is still there survives: a grown, a shrunk and a reordered catalogue.
TEST_F(LoadDataTest, ChangedCatalogueKeepsThePlayersCars) {
  // The saves hold 2, 4 and 4 cars against three shipped, because a differing count is what
  // triggers the replacement. Saved values win even when they are lower: N1 ships owned, but the
  // last case saved it with isGet 0 and expects 0. V1 is absent from the first save and so takes
  // its shipped values.
  const CatalogueChange cases[] = {
      {"grown by one car",
       {CarLine("Normal", "N1", "diamond", 0, 1, 4), CarLine("Classic", "C1", "adv", 1, 0, 2)},
       2, 0,
       {{"N1", 1, 4, 0}, {"C1", 0, 2, 1}, {"V1", 0, 1, 0}},
       2, 0},
      {"shrunk: the selected car left",
       {CarLine("Normal", "N1", "diamond", 0, 1, 2), CarLine("Normal", "X9", "diamond", 50, 1, 3),
        CarLine("Classic", "C1", "adv", 0, 1, 3), CarLine("VIP", "V1", "rmb", 0, 1, 4)},
       1, 1,
       {{"N1", 1, 2, 0}, {"C1", 1, 3, 0}, {"V1", 1, 4, 0}},
       1, 0},
      {"reordered and shrunk: the selection follows its car",
       {CarLine("Classic", "C0", "diamond", 90, 1, 1), CarLine("VIP", "V1", "rmb", 0, 0, 1),
        CarLine("Classic", "C1", "adv", 2, 1, 3), CarLine("Normal", "N1", "diamond", 0, 0, 3)},
       2, 1,
       {{"N1", 0, 3, 0}, {"C1", 1, 3, 2}, {"V1", 0, 1, 0}},
       2, 0},
  };
  for (const CatalogueChange& c : cases) {
    SCOPED_TRACE(c.what);
    ClearGlobalData();
    WriteText(CarSave(), CarArray(c.saved));
    PlayerPrefs::SetInt(PrefsTags::curSelectCarType, c.selType);
    PlayerPrefs::SetInt(PrefsTags::curSelectCar, c.selIndex);
    LogCapture log;
    StartScene();
    EXPECT_TRUE(log.Contains("有新数据加进来了"));
    for (int pass = 0; pass < 2; ++pass) {  // as loaded, then as read back from the rewritten save
      const auto& cars = Global::Instance()->CarCollectDataList;
      ASSERT_EQ(cars.size(), c.expect.size());
      for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(c.expect[i].name);
        EXPECT_EQ(cars[i]->CarName(), c.expect[i].name);
        EXPECT_EQ(cars[i]->IsGet(), c.expect[i].isGet);
        EXPECT_EQ(cars[i]->ColorId(), c.expect[i].colorId);
        EXPECT_EQ(cars[i]->UnlockCost(), c.expect[i].unlockCost);
      }
      EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::curSelectCarType), c.wantType);
      EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::curSelectCar), c.wantIndex);
      ClearGlobalData();
      // Needs its own capture, since the message from the first load is already in log. Its
      // absence now shows that the save was rewritten with the shipped count.
      LogCapture again;
      StartScene();
      EXPECT_FALSE(again.Contains("有新数据加进来了"));
    }
  }
}

// One saved car against three shipped means the file is replaced, so its unknown class and unlock
// words must not be reported.
TEST_F(LoadDataTest, ReplacedSaveLogsNoComplaintsAboutItsCars) {
  WriteText(CarSave(), CarArray({CarLine("Sport", "N1", "lease", 0, 1, 1)}));
  LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("有新数据加进来了"));
  EXPECT_FALSE(log.Contains("错误！！！配置表输入错误车辆类型"));
  EXPECT_FALSE(log.Contains("错误！！！配置表输入错误车辆解锁类型"));
}

// The save has three cars, like the shipped list, so it is loaded as it stands, unknown class
// included. The Sport car stays in the main list at index 1 but joins no class list.
TEST_F(LoadDataTest, ClassListsShareTheCatalogueObjects) {
  WriteText(CarSave(),
            R"([{"carType":"Classic","carName":"C1","unlockType":"adv","unlockCost":3,"isGet":0,"colorId":1},)"
            "\n"
            R"({"carType":"Sport","carName":"X","unlockType":"share","unlockCost":1,"isGet":0,"colorId":1},)"
            "\n"
            R"({"carType":"Normal","carName":"N1","unlockType":"diamond","unlockCost":0,"isGet":1,"colorId":1}])"
            "\n");
  LogCapture log;
  StartScene();
  Global* g = Global::Instance();
  ASSERT_EQ(g->CarCollectDataList.size(), 3u);
  EXPECT_TRUE(log.Contains("错误！！！车辆信息有误！！！"));  // the classless car
  ASSERT_EQ(g->Car2CollectDataList.size(), 1u);
  ASSERT_EQ(g->Car1CollectDataList.size(), 1u);
  EXPECT_TRUE(g->Car3CollectDataList.empty());
  EXPECT_TRUE(g->CarVIPCollectDataList.empty());
  for (size_t i = 0; i < g->CarCollectDataList.size(); ++i)
    EXPECT_EQ(g->CarCollectDataList[i]->IdInParent(), static_cast<int>(i));
  // N1 is first in its class list yet has id 2, because the id is the position in the whole
  // catalogue.
  EXPECT_EQ(g->Car1CollectDataList[0]->IdInParent(), 2);

  g->Car2CollectDataList[0]->SetIsGet(1);
  EXPECT_EQ(g->CarCollectDataList[0]->IsGet(), 1);

  saves_->SaveCarCollectJsonData();
  ClearGlobalData();
  StartScene();
  EXPECT_EQ(g->CarCollectDataList[0]->IsGet(), 1);
  EXPECT_EQ(g->CarCollectDataList[1]->CarType(), CarType::None);
  EXPECT_EQ(g->Car1CollectDataList[0]->IdInParent(), 2);
  // An unknown class is written back as null, and the reload above has just read that null as
  // CarType::None again. The unlock type beside it is kept.
  EXPECT_NE(ReadText(CarSave()).find(R"({"carType":null,"carName":"X","unlockType":"share")"),
            std::string::npos);
}

// Covers zero bytes as well as a lone newline. Saving an empty level list produces an empty file,
// so such a file must lead to the shipped data without being set aside as .bad.
TEST_F(LoadDataTest, EmptySaveCountsAsMissing) {
  WriteText(CarSave(), "");
  WriteText(AchievementSave(), "\n");
  WriteText(LevelSave(), "");
  LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("Resources.Load"));
  EXPECT_EQ(Global::Instance()->CarCollectDataList.size(), 3u);
  EXPECT_EQ(Global::Instance()->AchievementClassList.size(), 1u);
  EXPECT_EQ(Global::Instance()->CheckPointClssList.size(), 2u);
  EXPECT_FALSE(fs::exists(CarSave().string() + ".bad"));
}

TEST_F(LoadDataTest, EmptyCatalogueIsLogged) {
  WriteShipped("CarCollectJson", "[]");
  LogCapture log;
  StartScene();
  EXPECT_TRUE(log.Contains("错误！！！车辆信息不可能为空"));
  EXPECT_TRUE(Global::Instance()->Car1CollectDataList.empty());
  EXPECT_EQ(Global::Instance()->AchievementClassList.size(), 1u);  // loading went on
}

TEST_F(LoadDataTest, BrokenSavesAreSetAsideAndTheShippedDataLoaded) {
  struct Case {
    const char* what;
    fs::path (LoadDataTest::*file)() const;
    std::string text;
  };
  // Each text breaks in a different way. The missing-key case has three elements, matching the
  // shipped count, so the count cannot be what rejects it. The oversized one would otherwise be a
  // valid empty array: 2u << 20 gives 2,097,152 spaces plus two brackets.
  const Case cases[] = {
      {"cars, truncated", &LoadDataTest::CarSave,
       R"([{"carType":"Normal","carName":"N1","unlockType":"diamond","unlockCost":0,)"},
      {"cars, missing key", &LoadDataTest::CarSave,
       R"([{"carType":"Normal","carName":"N1","unlockType":"diamond","isGet":1,"colorId":1},{},{}])"},
      {"achievements, wrong type", &LoadDataTest::AchievementSave,
       R"([{"id":"1","label":"feverMode","isShowCumulative":true,"condition":2,"describe":"d","unlockType":"adv","unlockCost":3,"rewardDiamond":40,"curUnlockCost":1,"status":1}])"},
      {"achievements, not an array", &LoadDataTest::AchievementSave, R"({"id":1})"},
      {"levels, garbage", &LoadDataTest::LevelSave, "\x01\x02garbage"},
      {"levels, element not an object", &LoadDataTest::LevelSave, "[1,2]"},
      {"achievements, nested past the limit", &LoadDataTest::AchievementSave,
       "[" + std::string(10000, '[') + std::string(10000, ']') + "]"},
      {"cars, over the size limit", &LoadDataTest::CarSave, "[" + std::string(2u << 20, ' ') + "]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearGlobalData();
    // SetUp leaves this flag at 0; setting it makes the first case run as a later launch, like the
    // ones after it.
    PlayerPrefs::SetInt(PrefsTags::isFirstTimeLoadCheckPointData, 1);
    const fs::path file = (this->*c.file)();
    WriteText(file, c.text);
    fs::remove(file.string() + ".bad");

    LogCapture log;
    StartScene();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(file.string() + ".bad"), c.text);  // the player's data are kept
    // Exactly one complaint: the other two saves do not exist, and a missing save is not a broken
    // one.
    EXPECT_EQ(log.Count("is broken"), 1);
    EXPECT_EQ(Global::Instance()->CarCollectDataList.size(), 3u);
    EXPECT_EQ(Global::Instance()->AchievementClassList.size(), 1u);
    ASSERT_EQ(Global::Instance()->CheckPointClssList.size(), 2u);
    EXPECT_EQ(Global::Instance()->CheckPointClssList[1]->unlockCost(), 3);
    fs::remove(file.string() + ".bad");
  }
}

// The first save logs "save" only because StartScene writes no file on a first launch; the second
// finds that file and logs "delete" instead.
TEST_F(LoadDataTest, SavingLogsDeleteForAnOldFileAndSaveForANewOne) {
  StartScene();
  {
    LogCapture log;
    saves_->SaveAchievementJsonData();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "save");
  }
  {
    LogCapture log;
    saves_->SaveAchievementJsonData();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "delete");
  }
  EXPECT_FALSE(fs::exists(AchievementSave().string() + ".tmp"));
  // Two saves of one achievement leave one entry, so the list is rebuilt on each save; appending
  // would give 2.
  EXPECT_EQ(saves_->saveAchievementDataList.size(), 1u);
}

TEST_F(LoadDataTest, SaveFilesHoldTheLineLayout) {
  StartScene();
  Global* g = Global::Instance();
  auto only = g->CarCollectDataList[0];
  // Cutting the catalogue to one car lets the whole file be compared exactly. The isGetColor keys
  // are not in the shipped text, yet they are written out as 0.
  g->CarCollectDataList.assign({only});
  saves_->SaveCarCollectJsonData();
  EXPECT_EQ(ReadText(CarSave()),
            R"([{"carType":"Normal","carName":"N1","unlockType":"diamond","unlockCost":0,)"
            R"("isGet":1,"colorId":1,"isGetColor2":0,"isGetColor3":0,"isGetColor4":0}])"
            "\n");

  g->CheckPointClssList.clear();
  saves_->SaveCheckPointJsonData();
  // Existence is checked separately because ReadText ignores the result of the read, so a missing
  // file could pass for an empty one. An empty list is saved as no text at all, not as "[]".
  EXPECT_TRUE(fs::exists(LevelSave()));
  EXPECT_EQ(ReadText(LevelSave()), "");
}
