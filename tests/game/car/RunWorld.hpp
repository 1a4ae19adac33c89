#pragma once
// The run's part of the game scene, built in process: the track generator with the generated
// pieces, the car rig with its model, the run screens, the chase camera and the shipped data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/AudioManager.hpp"
#include "car/Autopilot.hpp"
#include "car/CameraFollowScript.hpp"
#include "GameComponents.hpp"
#include "engine/ui/UIComponents.hpp"
#include "car/CarControllTest.hpp"
#include "track/TrackHooks.hpp"
#include "collection/CollectPanel.hpp"
#include "core/GameManager.hpp"
#include "core/Global.hpp"
#include "data/LoadData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/RunSummary.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"
#include "track/TrackSpawn.hpp"
#include "core/GlobalReset.hpp"

namespace cartest {

inline std::string AssetRoot() {
  const char* env = std::getenv("SKID_ASSETS");
  return env ? env : "assets";
}

class RunWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace engine;
    Debug::SetEcho(false);
    Engine::Get().Init();
    Time::timeScale = 1.0f;
    Input::Reset();
    Resources::SetRoot(AssetRoot());
    RenderAssets::SetRoot(AssetRoot());
    dataDir = std::filesystem::temp_directory_path() / ("skid_car_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir.string());
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(SetupGameComponents());
    TrackHooks::Get() = TrackHooks{};
    CarControllTest::skidTrailsDetachedParentLeft.Reset();
    CarControllTest::skidTrailsDetachedParentRight.Reset();
    ResetGlobalForTests();
    Global* g = Global::Instance();
    g->CanStartGame = true;
    g->SetRandomSeed(11);
    // The level list comes from the shipped data or the data folder's save, not from a test before.
    g->CheckPointClssList.clear();
    g->IsStartCheckPoint2 = g->IsStartCheckPoint3 = g->IsStartCheckPoint4 = false;
    g->IsCheckPointPanelActive = g->IsPassLevel = false;
    g->Heart = 0;
    BeforeLoad();

    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    GameObject::Create("LoadData")->AddComponent<LoadData>(AssetRoot(), dataDir.string(), nullptr);
    for (const char* p : {"Prefab/Track3/TrackSpawn", "Prefab/Scene/CarDireObj", "Prefab/Scene/CarRig",
                          "Prefab/Scene/HeartParentObj", "Prefab/Scene/RunScreens"}) {
      auto prefab = Resources::Load<Prefab>(p);
      ASSERT_TRUE(prefab) << p << " missing below " << AssetRoot();
      Instantiate(prefab);
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<CameraFollowScript>();
    Engine::Get().Frame(1.0f / 60.0f);  // Start of everything
    ASSERT_TRUE(CarControllTest::Instance());
    ASSERT_TRUE(TrackSpawn::Instance());
    CollectPanel::Instance()->SpawnSelectCar(Global::SpawnSelectCarPlace::CarObj);
  }
  // Runs in the fresh data folder before the game's data are loaded: a test puts a player's
  // preferences and save files in place here.
  virtual void BeforeLoad() {}
  void TearDown() override {
    engine::Engine::Get().Shutdown();
    engine::RunSummary::ClearContributors();
    engine::PlayerPrefs::Close();
    engine::Time::timeScale = 1.0f;
    engine::Debug::SetEcho(true);
    std::filesystem::remove_all(dataDir);
  }
  static void Play(double seconds) {
    const double end = engine::Time::time + seconds;
    int guard = 0;
    while (engine::Time::time < end && ++guard < 2000000) engine::Engine::Get().Frame(1.0f / 60.0f);
  }
  std::filesystem::path dataDir;
};

}  // namespace cartest
