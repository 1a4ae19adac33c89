/*
 * Gives each track test its own engine run: SetUp registers components, resets saved and global
 * state, loads the track data and only then instantiates the generator, which tests drive through
 * `spawn`. TearDown shuts the engine down again. Asset paths come from one function, so data and
 * prefabs are read below the same root.
 */
#pragma once
// A fresh engine with the generated track assets, the shipped recipes and levels, and the
// generator's scene object instantiated from its prefab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Global.hpp"
#include "data/LoadData.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "GameComponents.hpp"
#include "track/TrackSpawn.hpp"
#include "core/GlobalReset.hpp"

inline std::string TrackAssetRoot() {
  // Null when the variable is unset; the fallback is then relative to the working directory.
  const char* env = std::getenv("SKID_ASSETS");
  return env ? env : "assets";
}

inline void LoadShippedTrackData() {
  Global* g = Global::Instance();
  // The lists belong to the global instance, so they are emptied before loading to keep out
  // entries from an earlier load.
  g->TrackJsonDataList.clear();
  g->CheckPointTrackJsonDataList.clear();
  g->LevelJsonDataList.clear();
  LoadData data(TrackAssetRoot(), std::filesystem::temp_directory_path().string(), nullptr);
  data.LoadTrackJsonData();
  data.LoadLevelJsonData();
  data.LoadCheckPointTrackJsonData();
}

class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEcho(false);  // every MeshRenderer entry is reported while no renderer is linked
    engine::Engine::Get().Init();
    engine::Resources::SetRoot(TrackAssetRoot());
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterTrackComponents();
    engine::PlayerPrefs::DeleteAll();
    ResetGlobalForTests();
    LoadShippedTrackData();
    // A fixed seed, set before the generator exists, keeps random choices the same from run to
    // run.
    Global::Instance()->SetRandomSeed(7);
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Track3/TrackSpawn");
    ASSERT_TRUE(prefab) << "generated assets missing below " << TrackAssetRoot();
    generator = engine::Instantiate(prefab);
    spawn = TrackSpawn::Instance();
    ASSERT_TRUE(spawn);
  }
  void TearDown() override {
    engine::Engine::Get().Shutdown();
    engine::PlayerPrefs::Close();
    engine::Debug::SetEcho(true);
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::Get().Step(dt, n); }

  engine::GameObject* generator = nullptr;
  TrackSpawn* spawn = nullptr;
};
