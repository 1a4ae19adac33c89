// The real "Game" scene played by the autopilot: simulated seconds per wall-clock second headless,
// one physics step of the car on a full level, and a whole frame drawn at 540 x 960 with GL
// (software GL in CI: set LP_NUM_THREADS to fix llvmpipe's thread count), and the resident
// memory of a long rendered run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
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
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasDraw.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UIComponents.hpp"
#include "ui/level/CheckPointPanel.hpp"
#include "collection/CollectPanel.hpp"
#include "core/GlobalReset.hpp"

using namespace engine;

namespace {

// Boots the scene in a fresh data folder, with the driver installed and the tutorial done.
Autopilot* BootGame(unsigned seed) {
  static bool once = [] {
    Debug::SetEcho(false);
    const char* env = std::getenv("SKID_ASSETS");
    Resources::SetRoot(env ? env : "assets");
    RenderAssets::SetRoot(Resources::Root());
    Application::SetPlatform(RuntimePlatform::Headless);
    SetupGameComponents();
    RenderSystem::Get().AddOverlay([](Renderer& r, int w, int h) { ui::DrawCanvases(&r, w, h); });
    SceneManager::SetBuilder([](Scene& scene, const std::string& name) { return LoadSceneFile(scene, name); });
    return true;
  }();
  (void)once;
  const auto dir = std::filesystem::temp_directory_path() / ("skid_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Application::SetPersistentDataPath(dir.string());
  PlayerPrefs::Open((dir / "prefs.json").string());
  PlayerPrefs::SetInt("showGuidance_TapAndHolo", 1);
  PlayerPrefs::SetInt("showGuidance_KeepHoloing", 1);
  Engine::Get().Init();
  ResetGlobalForTests();
  ApplyGameOptions(seed);
  if (!Engine::Get().LoadSceneNow("Game")) return nullptr;
  return Autopilot::Install(Autopilot::Skill::Good, seed);
}

void EndGame() {
  Engine::Get().Shutdown();
  RunSummary::ClearContributors();
  PlayerPrefs::Close();
}

// Headless endless play: one iteration is a minute of game time at the fixed 1/60 s frame.
void HeadlessAutopilot(benchmark::State& state) {
  if (!BootGame(3)) {
    state.SkipWithError("no Game scene");
    return;
  }
  double sim = 0.0, wall = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3600; ++i) Engine::Get().Frame(1.0f / 60.0f);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sim += 60.0;
  }
  state.counters["realTimeFactor"] = sim / wall;
  state.counters["curves"] = CarControllTest::Instance()->stats.curves;
  state.counters["crashes"] = CarControllTest::Instance()->stats.crashes;
  state.counters["liveObjects"] = static_cast<double>(Engine::Get().LiveObjects());
  EndGame();
}

// One frame of exactly one physics step while the driver takes the last (longest, fastest) level:
// the car's step, the trigger and contact reports of the whole laid level, and the rest of a
// headless frame around them.
void CarStepOnFullLevel(benchmark::State& state) {
  Autopilot* ap = BootGame(5);
  if (!ap) {
    state.SkipWithError("no Game scene");
    return;
  }
  CheckPointPanel* start = CheckPointPanel::Instance();
  const int last = static_cast<int>(Global::Instance()->CheckPointClssList.size()) - 1;
  ap->startRun = [&] { start->OnExecuteStartGame(last); };
  CarControllTest* car = CarControllTest::Instance();
  Global* g = Global::Instance();
  auto restart = [&] {
    car->ResetCarPos();
    start->OnExecuteStartGame(last);
    while (!g->IsStartGame) Engine::Get().Frame(0.02f);
  };
  Engine::Get().Frame(0.02f);
  while (!g->IsStartGame) Engine::Get().Frame(0.02f);
  double carOnly = 0.0;
  long steps = 0;
  for (auto _ : state) {
    Engine::Get().Frame(0.02f);
    state.PauseTiming();
    // The car's own step alone, on a copy of the same moment.
    const auto t0 = std::chrono::steady_clock::now();
    car->FixedUpdate();
    carOnly += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++steps;
    if (g->IsPassLevel || !g->IsStartGame) restart();
    state.ResumeTiming();
  }
  state.counters["carFixedUpdate_us"] = carOnly / steps * 1e6;
  state.counters["liveObjects"] = static_cast<double>(Engine::Get().LiveObjects());
  EndGame();
}

// A whole drawn frame of the chase camera during endless play, at 540 x 960.
void RenderedFrame(benchmark::State& state) {
  std::string error;
  auto device = CreateGraphicsDevice({DeviceKind::Surfaceless, 540, 960}, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!BootGame(3)) {
    state.SkipWithError("no Game scene");
    return;
  }
  RenderSystem& rs = RenderSystem::Get();
  rs.SetDevice(device.get());
  for (int i = 0; i < 300; ++i) Engine::Get().Frame(1.0f / 60.0f);  // countdown over, driving
  for (auto _ : state) {
    Engine::Get().Frame(1.0f / 60.0f);
    rs.GetRenderer()->Finish();
  }
  const FrameStats st = rs.Stats();
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  EndGame();
  rs.SetDevice(nullptr);
  RenderAssets::Clear();
  ClearSharedMeshes();
}

// Resident memory of rendered autoplay at 540 x 960, offscreen (arg 0) and in a window under X
// (arg 1), after 1, 5 and 10 minutes of game time (SKID_SOAK_MINUTES shortens the last mark).
// "floorKB" is what the process holds with the driver's context made and one frame cleared,
// before the game exists: the part of the figures that is the driver's own.
void RenderedSoak(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no X display: run under xvfb-run for the windowed figure");
    return;
  }
  std::string error;
  DeviceOptions options{window ? DeviceKind::Window : DeviceKind::Surfaceless, 540, 960};
  options.vsync = false;
  auto device = CreateGraphicsDevice(options, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem& rs = RenderSystem::Get();
  rs.SetDevice(device.get());
  rs.Render();
  const long floorKB = RunSummary::ResidentKB();
  if (!BootGame(3)) {
    state.SkipWithError("no Game scene");
    return;
  }
  const char* env = std::getenv("SKID_SOAK_MINUTES");
  const int lastMark = env ? std::max(1, std::atoi(env)) : 10;
  std::vector<int> marks;
  for (int m : {1, 5, 10})
    if (m < lastMark) marks.push_back(m);
  marks.push_back(lastMark);
  for (auto _ : state) {
    int minute = 0;
    for (int mark : marks) {
      for (; minute < mark; ++minute)
        for (int i = 0; i < 3600; ++i) Engine::Get().Frame(1.0f / 60.0f);
      state.counters["rssKB_" + std::to_string(mark) + "min"] = static_cast<double>(RunSummary::ResidentKB());
    }
  }
  state.counters["floorKB"] = static_cast<double>(floorKB);
  state.counters["crashes"] = CarControllTest::Instance()->stats.crashes;
  EndGame();
  rs.SetDevice(nullptr);
  RenderAssets::Clear();
  ClearSharedMeshes();
}

// Opening the car collection on a class not shown yet: the row of models, their paint and the
// page dots, and the frame that draws them (headless, the Null renderer).
void OpenCollection(benchmark::State& state) {
  if (!BootGame(3)) {
    state.SkipWithError("no Game scene");
    return;
  }
  CollectPanel* panel = CollectPanel::Instance();
  int cls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    panel->OnSetCollectPanelActive(false);
    panel->curCarTypeNum = -1;  // the next opening builds its row
    Engine::Get().Frame(1.0f / 60.0f);
    cls = cls % 4 + 1;
    state.ResumeTiming();
    panel->OnSetCollectPanelActive(true);
    if (cls != 1) panel->DoSpawnCar(cls);
    Engine::Get().Frame(1.0f / 60.0f);
  }
  state.counters["rowCars"] = panel->curCarCount;
  EndGame();
}

}  // namespace

BENCHMARK(OpenCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderedSoak)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(HeadlessAutopilot)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(CarStepOnFullLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
