#include "Session.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "GameSetup.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/RunSummary.hpp"

namespace skid {
namespace fs = std::filesystem;
using namespace engine;

namespace {

// Preferences are written at the end of any frame that changed them.
class PrefsSaver : public EngineSystem {
 public:
  void EndFrame() override {
    if (PlayerPrefs::Dirty()) PlayerPrefs::Save();
  }
};

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path p = fs::canonical("/proc/self/exe", ec);
  if (ec) p = fs::absolute(argv0, ec);
  return p.parent_path().string();
}

std::string DefaultDataDir() {
  char* pref = SDL_GetPrefPath("Skidline", "Skidline");
  std::string dir = pref ? pref : "./skidline-data";
  SDL_free(pref);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

bool BoundReached(const Options& o) {
  if (o.frames >= 0 && Engine::Get().Frames() >= static_cast<uint64_t>(o.frames)) return true;
  if (o.seconds >= 0 && Time::time >= o.seconds) return true;
  return false;
}

}  // namespace

int RunSession(const Options& o, const char* argv0) {
  Resources::SetRoot(o.assetsDir.empty() ? ExecutableDir(argv0) + "/assets" : o.assetsDir);
  if (!fs::is_directory(Resources::Root())) {
    std::fprintf(stderr, "skidline: no assets folder at %s (build the game, or pass --assets DIR)\n",
                 Resources::Root().c_str());
    return 1;
  }
  const std::string data = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  Application::SetPersistentDataPath(data);
  Application::SetOffline(o.offline);
  const bool headless = o.headless;
  Application::SetPlatform(headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxPlayer);
  Debug::SetLogFile(data + "/skidline.log");
  PlayerPrefs::Open(data + "/prefs.json");

  Engine& engine = Engine::Get();
  engine.Init();
  PrefsSaver saver;
  engine.AddSystem(&saver);
  SetupGame(o);
  SceneManager::SetBuilder([](Scene& scene, const std::string& name) { return LoadSceneFile(scene, name); });
  Debug::Log("persistentDataPath: " + data);
  if (!engine.LoadSceneNow("Game")) {
    std::fprintf(stderr, "skidline: the scene \"Game\" could not be loaded from %s/Scenes\n", Resources::Root().c_str());
    return 1;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  if (headless) {
    // Deterministic: a fixed frame time, as fast as the machine goes. Without a bound a headless
    // run would never end, so it stops after two minutes of game time.
    Options bounded = o;
    if (bounded.frames < 0 && bounded.seconds < 0) bounded.seconds = 120.0;
    const uint64_t hardStop = static_cast<uint64_t>((bounded.seconds > 0 ? bounded.seconds : 0) * 60.0 * 20.0) + 600;
    while (!BoundReached(bounded) && !Application::QuitRequested()) {
      engine.Frame(1.0f / 60.0f);
      if (bounded.frames < 0 && engine.Frames() > hardStop) break;  // time frozen for good
    }
  } else {
    std::fprintf(stderr, "skidline: windowed play needs the renderer, which this build does not have yet; "
                         "use --headless\n");
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  PlayerPrefs::Save();
  auto summary = RunSummary::Build(wall);
  engine.Shutdown();
  if (headless) std::printf("%s\n", summary.dump().c_str());
  return 0;
}

}  // namespace skid
