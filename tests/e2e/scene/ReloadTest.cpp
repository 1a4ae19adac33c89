// Reloading the game scene (as erasing all data does) leaves one of everything that survives a
// reload, and erasing all data brings the game back as on a first launch.
#include <fstream>

#include "GameScene.hpp"
#include "audio/AudioManager.hpp"
#include "core/PrefsTags.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "settings/SettingPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;

namespace {

struct Census {
  int audioManagers = 0;
  int sourcesPlaying = 0;
  size_t colours = 0;
  size_t liveObjects = 0;
};

class ReloadTest : public e2e::GameScene {
 protected:
  static Census Count() {
    Census c;
    auto visit = [&c](GameObject* o) {
      if (o->transform()->parent()) return;  // roots only: their children are counted below
      c.audioManagers += static_cast<int>(o->GetComponentsInChildren<AudioManager>(true).size());
      for (AudioSource* s : o->GetComponentsInChildren<AudioSource>(true)) c.sourcesPlaying += s->isPlaying();
    };
    Engine::Get().ActiveScene().ForEachObject(visit);
    Engine::Get().PersistentScene().ForEachObject(visit);
    c.colours = Global::Instance()->CarColorList.size();
    c.liveObjects = Engine::Get().LiveObjects();
    return c;
  }
  static void ExpectSame(const Census& a, const Census& b) {
    EXPECT_EQ(a.audioManagers, b.audioManagers);
    EXPECT_EQ(a.sourcesPlaying, b.sourcesPlaying);
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(a.liveObjects, b.liveObjects);
  }
  static bool HomeUp() { return StartPanel::Instance() && StartPanel::Instance()->IsShown(); }
};

TEST_F(ReloadTest, AReloadLeavesOneOfEverythingAsAFreshStartHas) {
  ASSERT_TRUE(PlayUntil(HomeUp, 10.0));
  Play(2.0);  // the menu music has faded in
  const Census fresh = Count();
  EXPECT_EQ(fresh.audioManagers, 1);
  EXPECT_EQ(fresh.sourcesPlaying, 1);  // the menu music
  EXPECT_EQ(fresh.colours, 4u);
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload);
    SceneManager::LoadScene("Game");
    Play(0.2);
    ASSERT_TRUE(PlayUntil(HomeUp, 10.0));
    Play(2.0);
    ExpectSame(Count(), fresh);
    EXPECT_TRUE(AudioManager::Instance());
  }
}

TEST_F(ReloadTest, EraseAllDataRestartsAsAFirstLaunch) {
  ASSERT_TRUE(PlayUntil(HomeUp, 10.0));
  Play(2.0);
  const Census fresh = Count();
  // Progress: diamonds, a best score, settings changed, and the three saves written.
  PlayerPrefs::SetInt(PrefsTags::diamond, 500);
  PlayerPrefs::SetInt(PrefsTags::bestScore, 1234);
  PlayerPrefs::SetInt(PrefsTags::setting_Vibrate, 0);
  PlayerPrefs::SetInt(PrefsTags::isFirstTimeStartGame, 1);
  SettingPanel* settings = SettingPanel::Instance();
  ASSERT_TRUE(settings);
  const std::vector<std::string> saves{settings->carCollectPath, settings->achievementPath, settings->checkPointPath};
  std::vector<bool> freshSaves;  // the level list writes its save on a first launch
  for (const std::string& path : saves) freshSaves.push_back(std::filesystem::exists(path));
  AudioManager* am = AudioManager::Instance();
  am->SaveCarCollectJsonData();
  am->SaveAchievementJsonData();
  am->SaveCheckPointJsonData();
  for (const std::string& path : saves)
    ASSERT_TRUE(std::filesystem::exists(path)) << path;

  LogCapture log;
  StartPanel::Instance()->OnSettingBtnClick();
  Play(0.5);
  settings->OnEmptyDataBtnClick();
  Play(0.5);
  settings->OnDeleteBtnClick();
  EXPECT_EQ(log.Count("delete"), 3);
  EXPECT_EQ(DeviceServices::Get().lastToast, "Delete completed");
  Play(0.2);
  ASSERT_TRUE(PlayUntil(HomeUp, 10.0));
  Play(2.0);
  // First-launch defaults again.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::diamond, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::bestScore, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::setting_Vibrate, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefsTags::isFirstTimeStartGame, -1), 0);
  EXPECT_FALSE(Global::Instance()->CarCollectDataList.empty());  // loaded again from the built-in data
  EXPECT_FALSE(Global::Instance()->CheckPointClssList.empty());
  for (size_t i = 0; i < saves.size(); ++i) EXPECT_EQ(std::filesystem::exists(saves[i]), freshSaves[i]) << saves[i];
  SettingPanel* reloaded = SettingPanel::Instance();
  ASSERT_TRUE(reloaded);
  EXPECT_FALSE(reloaded->IsShown());
  ExpectSame(Count(), fresh);
}

}  // namespace
