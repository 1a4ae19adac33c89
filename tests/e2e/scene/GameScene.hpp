#pragma once
// The real "Game" scene from the built assets, loaded in process the way the executable loads it
// (headless: no window, the null audio output), in a fresh data folder. Tests drive it by input
// only, through the autopilot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "GameComponents.hpp"
#include "car/Autopilot.hpp"
#include "car/CarControllTest.hpp"
#include "core/Global.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/RunSummary.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UIComponents.hpp"
#include "core/GlobalReset.hpp"

namespace e2e {

class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace engine;
    const char* env = std::getenv("SKID_ASSETS");
    Resources::SetRoot(env ? env : "assets");
    RenderAssets::SetRoot(Resources::Root());
    dataDir = std::filesystem::temp_directory_path() / ("skid_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir.string());
    Application::SetPlatform(RuntimePlatform::Headless);
    Debug::SetEcho(false);
    PlayerPrefs::Open((dataDir / "prefs.json").string());
    Engine::Get().Init();
    Time::timeScale = 1.0f;
    Input::Reset();
    ASSERT_TRUE(SetupGameComponents());
    // The game state outlives a scene; a fresh app starts with none of a previous run's.
    ResetGlobalForTests();
    ApplyGameOptions(seed);
    // No test asks the world's time service: unless a test says otherwise, nothing answers.
    Settings::Reset();
    Settings::Override("timeServiceHost", "http://127.0.0.1:1");
    Global::Instance()->IsEurope = false;
    SceneManager::SetBuilder([](Scene& scene, const std::string& name) { return LoadSceneFile(scene, name); });
    ASSERT_TRUE(Engine::Get().LoadSceneNow("Game")) << "no Game scene below " << Resources::Root();
    ASSERT_TRUE(CarControllTest::Instance());
  }
  void TearDown() override {
    engine::Engine::Get().Shutdown();
    engine::RunSummary::ClearContributors();
    engine::Settings::Reset();
    engine::PlayerPrefs::Close();
    engine::Time::timeScale = 1.0f;
    engine::Debug::SetEcho(true);
    std::filesystem::remove_all(dataDir);
  }
  static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }
  static void Play(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time < end - 1e-6) Frame();
  }
  // Plays until `done` holds or `limit` seconds have passed; false on the limit.
  template <class Done>
  static bool PlayUntil(Done done, double limit) {
    const double end = engine::Time::time + limit;
    while (engine::Time::time < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  // Seconds from now until `flag` first holds, measured in frames.
  template <class Flag>
  static double SecondsUntil(Flag flag, double limit) {
    const double start = engine::Time::time;
    return PlayUntil(flag, limit) ? engine::Time::time - start : -1.0;
  }

  unsigned seed = 3;
  std::filesystem::path dataDir;
};

}  // namespace e2e
