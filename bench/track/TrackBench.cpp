// Laying the longest shipped endless level (curves, straights, signs, level-up piece) and a full
// removal, on the generated pieces with the physics colliders joining the world.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/Global.hpp"
#include "data/LoadData.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "GameComponents.hpp"
#include "track/TrackSpawn.hpp"

namespace {

// Registration happens once per process, but the engine is initialised on each call, because both
// benchmarks shut it down when they end. The library may call a benchmark function several times
// while it settles the iteration count, so this must stay repeatable.
TrackSpawn* Setup(int& longest) {
  static bool once = [] {
    engine::Debug::SetEcho(false);
    const char* env = std::getenv("SKID_ASSETS");
    engine::Resources::SetRoot(env ? env : "assets");
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();  // headless: renderers join the render lists, nothing is drawn
    RegisterTrackComponents();
    return true;
  }();
  (void)once;
  engine::Engine::Get().Init();
  Global* g = Global::Instance();
  LoadData data(engine::Resources::Root(), std::filesystem::temp_directory_path().string(), nullptr);
  data.LoadTrackJsonData();
  longest = 0;
  size_t most = 0;
  for (const auto& t : g->TrackJsonDataList) {
    size_t pieces = 0;
    // Estimates the pieces of a recipe: one per section plus its straights, where 3 to 5 straights
    // count as one piece. A straightNum of 2 adds 3, 4 adds 2 and 6 adds 7.
    for (const auto& s : t.trackType) pieces += 1 + ((s.straightNum >= 3 && s.straightNum <= 5) ? 1 : s.straightNum);
    // On a tie the earlier recipe stays; with an empty list `longest` remains 0.
    if (pieces > most) most = pieces, longest = t.trackNum;
  }
  // Leaves a single level whose only recipe is the longest, so that both benchmarks lay the same
  // track.
  g->LevelJsonDataList = {LevelJsonData(1, 3.5f, {longest}, 10)};
  engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefab/Track3/TrackSpawn"));
  return TrackSpawn::Instance();
}

// Times only the laying; counting the objects and removing the track happen with the clock
// stopped.
void BM_LayLongestEndlessLevel(benchmark::State& state) {
  int longest = 0;
  TrackSpawn* spawn = Setup(longest);
  size_t objects = 0;
  for (auto _ : state) {
    Global::Instance()->CurLevelNum = 0;
    spawn->StartTrackSpawnMethod();
    state.PauseTiming();
    // Counted before the removal, while the laid track is still in the scene.
    objects = engine::Engine::Get().ActiveScene().ObjectCount();
    spawn->TrackDestoryMethod(2);
    // Destroyed objects go at the end of the frame, so without this step the old pieces would
    // still be there when the next iteration lays its own.
    engine::Engine::Get().Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.counters["recipe"] = longest;
  state.counters["objects"] = static_cast<double>(objects);
  engine::Engine::Get().Shutdown();
}
BENCHMARK(BM_LayLongestEndlessLevel)->Unit(benchmark::kMicrosecond);

// The removal's own call and the frame end that destroys the pieces.
void BM_FullRemoval(benchmark::State& state) {
  int longest = 0;
  TrackSpawn* spawn = Setup(longest);
  for (auto _ : state) {
    // The reverse of the laying benchmark: each iteration needs a fresh track to remove, and
    // laying it is kept off the clock.
    state.PauseTiming();
    Global::Instance()->CurLevelNum = 0;
    spawn->StartTrackSpawnMethod();
    state.ResumeTiming();
    spawn->TrackDestoryMethod(2);
    engine::Engine::Get().Step(1.0f / 60.0f);
  }
  engine::Engine::Get().Shutdown();
}
BENCHMARK(BM_FullRemoval)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
