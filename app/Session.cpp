#include "Session.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "GameSetup.hpp"
#include "SaveNotice.hpp"
#include "ScriptRunner.hpp"
#include "car/Autopilot.hpp"
#include "data/LoadData.hpp"
#include "engine/core/DataWrites.hpp"
#include "engine/core/Files.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Core.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/platform/AppFocus.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/RunSummary.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/SdlEvents.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Text.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace skid {
namespace fs = std::filesystem;
using namespace engine;

namespace {

// Preferences are written at the end of any frame that changed them; files whose write failed
// are tried again when their back-off is over.
class PrefsSaver : public EngineSystem {
 public:
  void EndFrame() override {
    if (PlayerPrefs::Dirty()) PlayerPrefs::Save();
    DataWrites::RetryDue();
  }
};

// The last saves before leaving, whatever back-off they were in. Answers whether everything
// reached the disk.
bool FinalSave() {
  DataWrites::EndBackOff();
  PlayerPrefs::Save();
  DataWrites::RetryDue();
  return DataWrites::Unsaved() == 0;
}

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

// The heap as play wants it. Blocks of 128 KB and more (decoded pictures, mip levels, sounds) go
// back to the system when freed. glibc otherwise raises this limit after the first such free,
// later ones are cut from the heap, and the holes they leave stay resident: in a window, about 6 MB
// after a few minutes. Fixing that limit also leaves the top of the heap cut back whenever 128 KB
// lie free there. The software GL driver frees its frame's working blocks after every frame and
// takes them again in the next, so each frame would hand them back and fault them in afresh
// (about 40 us of the game thread per frame). Keep up to 2 MB free at the top.
//
// A window's start-up keeps glibc's own limits until its first frame is shown: there, with the
// window opening on another thread, every large block mapped and unmapped stalls the other
// threads' page faults (about 10 ms of a start).
void SetHeapForPlay() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

// Once the textures loaded so far are all on the GPU, blocks of up to 1.25 MB are cut from the
// heap as well. The software GL driver streams each draw's uniforms through a 1 MB buffer and
// takes a new one whenever it fills (every ~200 frames): mapped afresh, its 257 pages fault in
// inside one draw (0.6-1.1 ms); from the heap it reuses the memory the last one gave back.
// Until the textures are up, pictures and mip levels of that size come and go, and their holes
// would stay resident.
void SetHeapOnceUploaded(bool& done) {
#if defined(__GLIBC__)
  if (done || Engine::Get().Frames() < 2 || RenderAssets::UploadsLeft()) return;
  mallopt(M_MMAP_THRESHOLD, 1280 * 1024);
  done = true;
#endif
}

// What waits until the first frame is shown: the heap as play wants it (again for a headless
// run: no harm), and with a sound device the effects' decoding on worker threads. Beside the
// first frame's drawing that decoding made a start about 18 ms longer; the first effect is played
// frames later, decoded by then (or decoded where it is played).
void AfterFirstFrame(bool soundDevice) {
  SetHeapForPlay();
  if (soundDevice) AudioClip::Preload("Sounds");
}

bool BoundReached(const Options& o) {
  if (o.frames >= 0 && Engine::Get().Frames() >= static_cast<uint64_t>(o.frames)) return true;
  if (o.seconds >= 0 && Time::time >= o.seconds) return true;
  return false;
}

// Whether this run opens a window: to play in, or for a screenshot when there is a display and
// --headless was not given.
bool WantsWindow(const Options& o) {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  return o.screenshot.empty() ? !o.headless : !o.headless && display;
}

// The GL device for this run: the window being opened if it wants one, else (or should the
// window fail, for a screenshot) an offscreen EGL context of the requested size. The driver's
// warm-up ends once the window's context holds the driver, and before an offscreen context could
// share its display.
std::unique_ptr<GraphicsDevice> OpenDevice(const Options& o, std::optional<WindowOpening>& window,
                                           std::optional<GlDriverWarmup>& warmup, std::string& error) {
  if (window) {
    auto dev = window->Take(&error);
    window.reset();
    warmup.reset();
    if (dev) return dev;
    if (o.screenshot.empty()) return nullptr;
  }
  warmup.reset();
  DeviceOptions d;
  d.width = o.width;
  d.height = o.height;
  d.kind = DeviceKind::Surfaceless;
  return CreateGraphicsDevice(d, &error);
}

// Real frame time for a windowed frame, bounded so a stall (a dragged window) is one long frame.
float FrameSeconds(std::chrono::steady_clock::time_point& last) {
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  return std::min(dt, 0.25f);
}

// Out of the front, the sound stops with the game.
void PauseAudioOutOfFront() {
  AppFocus::SetHooks([] { audio::Output().SetPaused(true); }, [] { audio::Output().SetPaused(false); });
}

#ifdef __EMSCRIPTEN__
// In the browser the page's animation frames drive the game: RunSession hands its run over and
// its own frame is gone, so what the frames use lives here.
struct BrowserRun {
  Options options;
  SDL_Window* window = nullptr;
  std::optional<ScriptRunner> runner;
  std::unique_ptr<GraphicsDevice> device;
  std::chrono::steady_clock::time_point last;
};

void EndBrowserRun(BrowserRun& r) {
  emscripten_cancel_main_loop();
  const int code = r.runner ? r.runner->ExitCode() : 0;
  const bool saved = FinalSave();
  EM_ASM(if (Module.skidlineSaved) Module.skidlineSaved(););
  std::printf("skidline: the run has ended (exit code %d%s)\n", code, saved ? "" : ", progress not saved");
}

void BrowserFrame(void* arg) {
  BrowserRun& r = *static_cast<BrowserRun*>(arg);
  Engine& engine = Engine::Get();
  int w = 0, h = 0;
  SDL_GetWindowSize(r.window, &w, &h);
  PollSdlEvents(w, h);  // a page is closed by the browser, not by the game
  if (r.runner) r.runner->BeforeFrame();
  if (BoundReached(r.options) || Application::QuitRequested() || engine.QuitRequested()) {
    EndBrowserRun(r);
    return;
  }
  // A hidden tab gets no animation frames; a frame that reports the pause steps nothing.
  if (AppFocus::Paused()) {
    r.last = std::chrono::steady_clock::now();
    return;
  }
  const int fps = std::max(1, Application::targetFrameRate());
  float dt = FrameSeconds(r.last);
  if (AppFocus::TakeResumed()) dt = std::min(dt, 1.0f / static_cast<float>(fps));
  engine.Frame(dt);
  if (r.runner) r.runner->AfterFrame();
}

[[noreturn]] void RunInBrowser(BrowserRun* run) {
  run->last = std::chrono::steady_clock::now();
  PauseAudioOutOfFront();
  EM_ASM(if (Module.skidlineStarted) Module.skidlineStarted(););
  emscripten_set_main_loop_arg(BrowserFrame, run, 0, 1);
  std::abort();  // not reached: the call above never returns
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page when it is hidden or left: no frame may come again, so the saves happen now
// (the page then copies the data folder to the browser's storage).
extern "C" EMSCRIPTEN_KEEPALIVE void skidline_page_hidden() { Application::OnPause(); }
#endif

int RunSession(const Options& o, const char* argv0, const std::optional<Script>& script) {
  if (!WantsWindow(o)) SetHeapForPlay();
  Resources::SetRoot(o.assetsDir.empty() ? ExecutableDir(argv0) + "/assets" : o.assetsDir);
  if (!fs::is_directory(Resources::Root())) {
    std::fprintf(stderr, "skidline: no assets folder at %s (build the game, or pass --assets DIR)\n",
                 Resources::Root().c_str());
    return 1;
  }
  for (const auto& [key, value] : o.settings) Settings::Override(key, value);
  const std::string data = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  std::error_code ec;
  if (fs::exists(data, ec) && !fs::is_directory(data, ec)) {
    std::fprintf(stderr, "skidline: the data folder %s is a file, not a folder (move it away, or pass --data-dir DIR)\n",
                 data.c_str());
    return 1;
  }
  // The window opens and its GL driver loads on threads of their own while the game sets up and
  // the scene loads. The sound device opens once the window is open (below): SDL sets up one part
  // at a time, and the mixer's libraries would wait for the driver's to load.
  std::optional<GlDriverWarmup> driverWarmup;
  std::optional<WindowOpening> windowOpening;
  if (WantsWindow(o)) {
    driverWarmup.emplace();
    DeviceOptions d;
    d.width = o.width;
    d.height = o.height;
    windowOpening.emplace(d);
  }
  Application::SetPersistentDataPath(data);
  Application::SetOffline(o.offline);
  const bool headless = o.headless;
  Application::SetPlatform(headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxPlayer);
  DataWrites::Reset();
  const DataFolderLock lock = Application::LockPersistentDataPath();
  if (lock == DataFolderLock::InUse && headless) {  // nobody would see the note
    std::fprintf(stderr, "skidline: the data folder %s is in use by another running game (pass another --data-dir)\n",
                 data.c_str());
    return 1;
  }
  Debug::SetVerbose(o.verbose);
  Debug::SetLogFile(data + "/skidline.log");
  if (lock == DataFolderLock::InUse) DataWrites::Disable("the data folder is in use by another running game");
  // Only the holder of the lock may tidy: another game's write could be under way.
  if (lock == DataFolderLock::Held) {
    if (int n = RemoveStaleTemporaryFiles(data)) Debug::Log("removed " + std::to_string(n) + " unfinished save file(s)");
  }
  PlayerPrefs::Open(data + "/prefs.json");

  Engine& engine = Engine::Get();
  engine.Init();
#ifdef __EMSCRIPTEN__
  static PrefsSaver saver;  // outlives this call (RunInBrowser)
#else
  PrefsSaver saver;
#endif
  engine.AddSystem(&saver);
  if (!SetupGame(o)) {
    for (const auto& c : ComponentRegistry::Get().Conflicts()) std::fprintf(stderr, "skidline: %s\n", c.c_str());
    engine.Shutdown();
    return 1;
  }
  FrameTimes::Get().StartupStep("engine set up");
  SceneManager::SetBuilder([](Scene& scene, const std::string& name) { return LoadSceneFile(scene, name); });
  Debug::Log("persistentDataPath: " + HomeRelative(data));
  if (!engine.LoadSceneNow("Game")) {
    std::fprintf(stderr, "skidline: the scene \"Game\" could not be loaded from %s/Scenes\n", Resources::Root().c_str());
    return 1;
  }
  FrameTimes::Get().StartupStep("scene loaded");
  if (const std::string& broken = LoadData::BrokenShippedFile(); !broken.empty()) {
    // Nothing was written (the load turned saving off); runs on missing data are not started.
    std::fprintf(stderr, "skidline: the game's file %s is damaged or missing; reinstall the game\n", broken.c_str());
    engine.Shutdown();
    return 1;
  }
  if (lock == DataFolderLock::InUse) ShowSaveNotice("Another game is using this save folder: progress is not saved", 0);
  DataWrites::SetNotice([](const std::string& text) { ShowSaveNotice(text, 4.0f); });
  if (!o.autoplay.empty())
    Autopilot::Install(o.autoplay == "weak" ? Autopilot::Skill::Weak : Autopilot::Skill::Good, o.seed.value_or(1));

  const auto wallStart = std::chrono::steady_clock::now();
  const bool screenshot = !o.screenshot.empty();
  std::unique_ptr<GraphicsDevice> device;
  std::optional<audio::OutputOpening> sound;
  if (headless && !screenshot) Prefab::WarmQueued();
  if (!headless || screenshot) {
    std::string error;
#ifdef __EMSCRIPTEN__
    device = OpenDevice(o, windowOpening, driverWarmup, error);  // no threads in the page: the first frame warms
#else
    // While the window opens, the templates the load asked for are built and the pixels the
    // first frames draw are read (the fonts' atlases, the loaded textures).
    Prefab::WarmQueued();
    for (bool bold : {false, true})
      if (const Font* font = ui::UIFont::Get(bold)) font->AtlasPixels();
    RenderAssets::ReadWaiting();
    FrameTimes::Get().StartupStep("warmed");
    device = OpenDevice(o, windowOpening, driverWarmup, error);
    FrameTimes::Get().StartupStep("window open");
#endif
    if (!device) {
      std::fprintf(stderr, "skidline: no GL device (%s); use --headless to run without one\n", error.c_str());
      audio::SetOutput(nullptr);
      engine.Shutdown();
      return 1;
    }
    // Nothing else sets SDL up now: the sound device opens while the renderer makes its programs.
    if (!headless) sound.emplace();
    Debug::Log("renderer: " + device->Describe());
    RenderSystem::Get().SetDevice(device.get());
    FrameTimes::Get().StartupStep("device open");
  }
  // Nothing is played before the first frame (the menu's music starts in it). Headless runs keep
  // the null output: no clip's samples are ever read.
  const bool soundDevice = sound && sound->Take().HasDevice();
  if (soundDevice) FrameTimes::Get().StartupStep("sound open");
  SDL_Window* window = device && device->Kind() == DeviceKind::Window ? device->Window() : nullptr;
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(*script, window, device != nullptr);
  int exitCode = 0;
  bool heapSettled = false;
  if (headless || screenshot) {
    // Deterministic: a fixed 1/60 s frame, as fast as the machine goes, whatever the focus. A
    // screenshot of frame N is the same picture every time.
    Options bounded = o;
    const bool unbounded = o.frames < 0 && o.seconds < 0;
    if (screenshot && bounded.frames == 0) bounded.frames = 1;
    // Without a bound a run would never end: a script ends it after its last line, else it
    // stops after one frame (screenshot) or two minutes of game time.
    if (unbounded && !runner) {
      if (screenshot) bounded.frames = 1;
      else bounded.seconds = 120.0;
    }
    const uint64_t hardStop = static_cast<uint64_t>((bounded.seconds > 0 ? bounded.seconds : 0) * 60.0 * 20.0) + 600;
    bool capturedLast = false;
    while (!BoundReached(bounded) && !Application::QuitRequested()) {
      if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (PollSdlEvents(w, h).quit) break;
      }
      if (runner) runner->BeforeFrame();
      if (Application::QuitRequested()) break;
      capturedLast = screenshot && bounded.frames >= 0 && engine.Frames() + 1 >= static_cast<uint64_t>(bounded.frames);
      if (capturedLast) RenderSystem::Get().CaptureNextFrame();
      engine.Frame(1.0f / 60.0f);
      if (engine.Frames() == 1) AfterFirstFrame(soundDevice);
      if (device) SetHeapOnceUploaded(heapSettled);
      if (runner) {
        runner->AfterFrame();
        if (unbounded && runner->Finished()) break;
      }
      if (!runner && bounded.frames < 0 && engine.Frames() > hardStop) break;  // time frozen for good
    }
    if (screenshot) {
      if (!capturedLast) {  // the run ended early (a script, a quit): the picture is of one more frame
        RenderSystem::Get().CaptureNextFrame();
        engine.Frame(1.0f / 60.0f);
        if (runner) runner->AfterFrame();  // a shot asked for just before the quit is this frame
      }
      const Image& shot = RenderSystem::Get().Captured();
      if (shot.Empty() || !shot.SavePng(o.screenshot)) {
        std::fprintf(stderr, "skidline: could not write the screenshot %s\n", o.screenshot.c_str());
        exitCode = 1;
      }
    }
  } else {
#ifdef __EMSCRIPTEN__
    if (soundDevice) AudioClip::Preload("Sounds");  // the page's frames have no hook for it
    RunInBrowser(new BrowserRun{o, window, std::move(runner), std::move(device), {}});
#endif
    // Windowed play: real frame time, paced to the target frame rate (vsync does most of it
    // where the driver offers it; the sleep covers drivers that do not). Out of the front, no
    // frame is stepped: the game clock, routines and tweens stand still.
    PauseAudioOutOfFront();
    auto last = std::chrono::steady_clock::now();
    auto next = last;
    while (!BoundReached(o) && !Application::QuitRequested() && !engine.QuitRequested()) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (PollSdlEvents(w, h).quit) break;
      if (runner) runner->BeforeFrame();
      if (Application::QuitRequested()) break;
      if (AppFocus::Paused()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        last = next = std::chrono::steady_clock::now();
        continue;
      }
      const int fps = std::max(1, Application::targetFrameRate());
      float dt = FrameSeconds(last);
      if (AppFocus::TakeResumed()) dt = std::min(dt, 1.0f / static_cast<float>(fps));
      engine.Frame(dt);
      if (engine.Frames() == 1) AfterFirstFrame(soundDevice);
      SetHeapOnceUploaded(heapSettled);
      if (runner) runner->AfterFrame();
      next += std::chrono::microseconds(1000000 / fps);
      const auto now = std::chrono::steady_clock::now();
      if (next > now) std::this_thread::sleep_until(next);
      else next = now;  // late: do not try to catch up
    }
    AppFocus::SetHooks(nullptr, nullptr);
    if (runner && runner->HasPendingShot()) {  // a shot asked for just before the quit
      engine.Frame(1.0f / 60.0f);
      runner->AfterFrame();
    }
  }
  if (runner && runner->ExitCode() != 0) exitCode = runner->ExitCode();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!FinalSave()) {
    std::fprintf(stderr, "skidline: progress could not be saved to %s (see the log)\n", data.c_str());
    exitCode = 1;
  }
  auto summary = RunSummary::Build(wall);
  FrameTimes::Get().WriteProfile();
  engine.Shutdown();
  // GPU objects go while their context is still current.
  RenderSystem::Get().SetDevice(nullptr);
  RenderAssets::Clear();
  ClearSharedMeshes();
  device.reset();
  audio::SetOutput(nullptr);
  if (headless) std::printf("%s\n", summary.dump().c_str());
  return exitCode;
}

}  // namespace skid
