// Frame loop, prefab instantiation and preferences save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Core.hpp"

using namespace engine;

namespace {

// The benchmarks time a frame over many objects, the building of a prefab and a preferences save.
// Both object benchmarks use this small component: one adds it directly, the other names it in
// JSON, so it must be registered there first. Each sets the engine up and shuts it down itself.
class Spinner : public Component {
  SKID_COMPONENT(Spinner)
 public:
  void Update() override { angle += 90.0f * Time::deltaTime; }
  float angle = 0;
};

void BM_FrameWith1000Objects(benchmark::State& state) {
  Engine::Get().Init();
  for (int i = 0; i < 1000; ++i) GameObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
  // One frame runs untimed, so work done only on the first frame stays out of the figure.
  Engine::Get().Frame(1.0f / 60.0f);
  for (auto _ : state) Engine::Get().Frame(1.0f / 60.0f);
  Engine::Get().Shutdown();
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

// Builds depth first, with `budget` shared by reference across the recursion. From depth 1 a tree
// holds at most 1 + 4 + 16 + 64 = 85 nodes, so a budget of 200 gives trees of 85, 85 and 30.
nlohmann::json MakeTree(int& budget, int depth) {
  nlohmann::json o = {{"name", "n" + std::to_string(budget)},
                      {"transform", {{"position", {1, 0, 2}}, {"rotation", {0, 90, 0}}}},
                      {"components", nlohmann::json::array({{{"type", "Spinner"}}})}};
  --budget;
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < 4 && budget > 0 && depth < 4; ++i) children.push_back(MakeTree(budget, depth + 1));
  if (!children.empty()) o["children"] = children;
  return o;
}

void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
  Engine::Get().Init();
  if (ComponentRegistry::Get().BeginGroup("bench/core")) ComponentRegistry::Get().Register<Spinner>();
  int budget = 200;
  nlohmann::json root = {{"name", "root"}, {"children", nlohmann::json::array()}};
  while (budget > 0) root["children"].push_back(MakeTree(budget, 1));
  Prefab prefab("Bench/Big", root);
  int count = 0;
  for (auto _ : state) {
    GameObject* o = Instantiate(prefab);
    state.PauseTiming();
    // Counted while the instance still exists; counting and destroying are both kept out of the
    // timing.
    count = static_cast<int>(Engine::Get().ActiveScene().ObjectCount());
    DestroyImmediate(o);
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
  Engine::Get().Shutdown();
}
BENCHMARK(BM_Instantiate200ObjectPrefab)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("skid_bench_prefs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PlayerPrefs::Open((dir / "prefs.json").string());
  for (int i = 0; i < 60; ++i) PlayerPrefs::SetInt("key_number_" + std::to_string(i), i * 7);
  int n = 0;
  for (auto _ : state) {
    // A different value each round leaves a real change to save.
    PlayerPrefs::SetInt("diamond", ++n);
    if (!PlayerPrefs::Save()) state.SkipWithError("save failed");
  }
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
