/*
 * Drives the game loop and owns the two scenes, the active one and a persistent one that survives
 * scene loads. Frame advances the clocks, applies input, runs pending starts and fixed steps, then
 * Update, routines, tweens, LateUpdate and Render, and leaves destroys and a requested scene load
 * to the end, when no pass is walking components. Registered systems get their turn between these
 * stages, in the order they were added. Timed and RunPass wrap the stages so that a detailed
 * profile can name what made a frame slow.
 */
#include "engine/core/Engine.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <typeinfo>

#include "core/Lifecycle.hpp"
#include "core/Scheduler.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tween.hpp"

namespace engine {

bool BuildScene(Scene& scene, const std::string& name);

namespace {

// "engine::PhysicsSystem" for a slow-frame report. Demangled once per type: a profiled frame
// times every system several times. A deque, so a name stays put while later ones are added.
const std::string& SystemName(EngineSystem* system) {
  static std::deque<std::pair<const std::type_info*, std::string>> names;
  const std::type_info& type = typeid(*system);
  for (const auto& [known, name] : names)
    if (*known == type) return name;
  // If demangling fails, the raw type name is stored instead, so the report still gets a name and
  // the lookup above succeeds next time.
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  names.emplace_back(&type, status == 0 && demangled ? demangled : type.name());
  // The deque entry holds its own copy, so the malloc'd buffer can go; free accepts the null left
  // by a failed call.
  std::free(demangled);
  return names.back().second;
}

}  // namespace

// Never destroyed: a program that leaves without Shutdown() must not have its scenes torn down
// by static destruction, after the systems and tables their objects call into are gone.
Engine& Engine::Get() {
  static Engine* e = new Engine;
  return *e;
}

void Engine::Init() {
  // A second Init starts from nothing: the old scenes and all queued work go before new scenes
  // exist.
  Shutdown();
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
  Time::time = Time::unscaledTime = Time::fixedTime = 0.0;
  Time::timeScale = 1.0f;
  Time::frameCount = 0;
  Time::inFixedStep = false;
  fixedAccumulator_ = 0.0;
  frames_ = 0;
  peakObjects_ = 0;
  quitRequested_ = false;
  pendingScene_.clear();
  Input::Reset();
  running_ = true;
}

// Systems hear of the unload while the objects still exist, so they can let go of them. Clear runs
// before reset, so the engine's own pointer is still set while the scene is emptied. A null scene
// is ignored, which lets Shutdown run before the first Init.
void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading(*scene);
  scene->Clear();
  scene.reset();
}

// The scenes go first because their teardown can still queue routines, tweens or destroys; the
// clears after them drop those too. systems_ is left alone, so registrations carry over to the
// next Init.
void Engine::Shutdown() {
  DestroyScene(active_);
  DestroyScene(persistent_);
  Scheduler::Get().Clear();
  Prefab::ForgetQueued();
  Tween::Clear();
  Lifecycle::ClearPending();
  endOfFrame_.clear();
  running_ = false;
}

// Systems are walked by index: one may be added while they run (a click handled in the event
// system's BeginFrame that sends the process's first HTTP request joins the net system).
void Engine::AddSystem(EngineSystem* system) {
  // A system added twice is kept once, otherwise it would run twice per stage.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

size_t Engine::LiveObjects() const { return GameObject::LiveCount() - TemplateObjectCount(); }

void Engine::RunFixedSteps() {
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next frame.
  // The 1e-9 lets a step run when repeated subtraction has left the sum a rounding error short.
  const double step = Time::fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step && steps < maxFixedStepsPerFrame) {
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    // Components join the running lists after their Start, so one created in the previous step
    // must start here to get this step's FixedUpdate.
    Lifecycle::RunPendingStarts();
    RunPass("FixedUpdate", Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    // The pointer is copied into the lambda, because a system added during the call may reallocate
    // the vector.
    for (size_t i = 0; i < systems_.size(); ++i) Timed("FixedStep", systems_[i], [&, sys = systems_[i]] { sys->FixedStep(Time::fixedDeltaTime); });
    Time::fixedTime += step;
    fixedAccumulator_ -= step;
    ++steps;
  }
  // After a stall that used up the step limit, at most one step of backlog is kept: with a step of
  // 0.02, 0.07 left over becomes 0.02. Otherwise later frames would keep running the full limit to
  // catch up. The dropped time is lost to fixedTime.
  if (steps == maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = step;
  Time::inFixedStep = false;
}

void Engine::Frame(float unscaledDt) {
  if (!active_) Init();
  FrameTimes& stats = FrameTimes::Get();
  stats.BeginFrame();
  ++frames_;
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDt;
  Time::unscaledTime += unscaledDt;
  // The clamp comes before the scale: with a maximum of 0.1 and a timeScale of 2, a hitch of 0.5 s
  // advances game time by 0.2, while unscaledTime gets the full 0.5.
  const float scaled = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += scaled;
  fixedAccumulator_ += scaled;

  Prefab::WarmQueued();  // what the load asked for and nothing warmed while the window opened
  Input::BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) Timed("BeginFrame", systems_[i], [sys = systems_[i]] { sys->BeginFrame(); });

  Timed("Start", nullptr, [] { Lifecycle::RunPendingStarts(); });
  RunFixedSteps();
  // The fixed steps leave deltaTime at the fixed step, so the frame's own value is put in place
  // before Update.
  Time::deltaTime = scaled;

  // Catches components enabled during the fixed steps, so that they get this frame's Update.
  Timed("Start", nullptr, [] { Lifecycle::RunPendingStarts(); });
  RunPass("Update", Component::kUpdate, [](Component* c) { c->Update(); });
  Timed("routines", nullptr, [] { Scheduler::Get().ResumeReady(false); });
  Timed("tweens", nullptr, [&] { Tween::AdvanceAll(scaled, unscaledDt); });
  for (size_t i = 0; i < systems_.size(); ++i) Timed("AfterRoutines", systems_[i], [&, sys = systems_[i]] { sys->AfterRoutines(scaled); });
  RunPass("LateUpdate", Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) Timed("Render", systems_[i], [sys = systems_[i]] { sys->Render(); });

  Timed("end-of-frame routines", nullptr, [&] {
    Scheduler::Get().ResumeReady(true);
    // Moved out before the calls: a callback that registers another one adds it to the emptied
    // member, for the next frame, and not to the list being walked.
    auto fns = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : fns) fn();
  });

  Timed("destroys", nullptr, [&] { ProcessDestroys(); });
  if (!pendingScene_.empty()) {
    // Taken and cleared before the load, so a scene name set while the new scene is built is kept
    // for the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    Timed("scene load", nullptr, [&] { LoadSceneNow(name); });
  }
  active_->Compact();
  persistent_->Compact();
  for (size_t i = 0; i < systems_.size(); ++i) Timed("EndFrame", systems_[i], [sys = systems_[i]] { sys->EndFrame(); });
  peakObjects_ = std::max(peakObjects_, LiveObjects());
  Debug::Tick();
  stats.EndFrame(frames_);
}

// Without detailed profiling the step runs with no clock read. The mark taken before the call lets
// Blame tell whether a step nested in this one was recorded meanwhile.
template <class Fn>
void Engine::Timed(const char* what, EngineSystem* system, Fn&& fn) {
  FrameTimes& stats = FrameTimes::Get();
  if (!stats.Detailed()) {
    fn();
    return;
  }
  static const std::string none;
  const std::string& name = system ? SystemName(system) : none;  // named before: it may go during its turn
  const uint64_t mark = stats.Mark();
  const int64_t t0 = FrameTimes::NowUs();
  fn();
  stats.Blame(what, name.c_str(), FrameTimes::NowUs() - t0, mark);
}

template <class Fn>
void Engine::RunPass(const char* what, Component::Phase phase, Fn&& fn) {
  FrameTimes& stats = FrameTimes::Get();
  for (Scene* s : {persistent_.get(), active_.get()}) {
    if (!stats.Detailed()) {
      Lifecycle::ForEachRunning(*s, phase, fn);
      continue;
    }
    // Each call timed, so a slow frame names the component type that made it slow.
    Lifecycle::ForEachRunning(*s, phase, [&](Component* c) {
      // Read before the call, as the component may be gone after it.
      const char* type = c->TypeName();
      const uint64_t mark = stats.Mark();
      const int64_t t0 = FrameTimes::NowUs();
      fn(c);
      stats.Blame(what, type, FrameTimes::NowUs() - t0, mark);
    });
  }
}

void Engine::Step(float dt, int frames) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::ProcessDestroys() { Lifecycle::ProcessDestroys(Time::time); }

// The old scene is torn down before the new one is created, so their objects never exist side by
// side; the persistent scene is untouched. On failure active_ still points to the new scene with
// whatever was built so far, so later frames have a scene to run.
bool Engine::LoadSceneNow(const std::string& name) {
  DestroyScene(active_);
  active_ = std::make_unique<Scene>(name);
  if (!BuildScene(*active_, name)) {
    Debug::LogError("Scene \"" + name + "\" could not be loaded");
    return false;
  }
  return true;
}

}  // namespace engine
