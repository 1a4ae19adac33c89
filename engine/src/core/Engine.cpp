#include "engine/core/Engine.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "core/Lifecycle.hpp"
#include "core/Scheduler.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tween.hpp"

namespace engine {

bool BuildScene(Scene& scene, const std::string& name);

namespace {

struct PendingWork {
  std::vector<Ref<GameObject>> objects;
  std::vector<Ref<Component>> components;
  struct Delayed {
    Ref<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayed;
  std::vector<Ref<Component>> pendingStart;
};

PendingWork& Q() {
  static PendingWork q;
  return q;
}

// "engine::PhysicsSystem" for a slow-frame report.
std::string SystemName(EngineSystem* system) {
  const char* raw = typeid(*system).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  return name;
}

}  // namespace

void Lifecycle::QueueStart(Component* c) { Q().pendingStart.emplace_back(c); }

void Lifecycle::ClearPending() { Q() = PendingWork{}; }

void Lifecycle::RunPendingStarts() {
  // Start may create objects whose Start is queued again; loop until none is left.
  while (!Q().pendingStart.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(Q().pendingStart);
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c || c->started_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
      c->started_ = true;
      c->Start();
      // Start may have disabled or destroyed it.
      if (r.Get() && c->enabledCalled_ && !c->destroyed_ && c->gameObject_->scene_) c->gameObject_->scene_->AddRunning(c);
    }
  }
}

Engine& Engine::Get() {
  static Engine e;
  return e;
}

void Engine::Init() {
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

void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading(*scene);
  scene->Clear();
  scene.reset();
}

void Engine::Shutdown() {
  DestroyScene(active_);
  DestroyScene(persistent_);
  Scheduler::Get().Clear();
  Tween::Clear();
  Lifecycle::ClearPending();
  endOfFrame_.clear();
  running_ = false;
}

// Systems are walked by index: one may be added while they run (a click handled in the event
// system's BeginFrame that sends the process's first HTTP request joins the net system).
void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

size_t Engine::LiveObjects() const { return GameObject::LiveCount(); }

void Engine::RunFixedSteps() {
  const double step = Time::fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step && steps < maxFixedStepsPerFrame) {
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Lifecycle::RunPendingStarts();
    RunPass("FixedUpdate", Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) Timed("FixedStep", systems_[i], [&, sys = systems_[i]] { sys->FixedStep(Time::fixedDeltaTime); });
    Time::fixedTime += step;
    fixedAccumulator_ -= step;
    ++steps;
  }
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
  const float scaled = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += scaled;
  fixedAccumulator_ += scaled;

  Input::BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) Timed("BeginFrame", systems_[i], [sys = systems_[i]] { sys->BeginFrame(); });

  Timed("Start", nullptr, [] { Lifecycle::RunPendingStarts(); });
  RunFixedSteps();
  Time::deltaTime = scaled;

  Timed("Start", nullptr, [] { Lifecycle::RunPendingStarts(); });
  RunPass("Update", Component::kUpdate, [](Component* c) { c->Update(); });
  Timed("routines", nullptr, [] { Scheduler::Get().ResumeReady(false); });
  Timed("tweens", nullptr, [&] { Tween::AdvanceAll(scaled, unscaledDt); });
  for (size_t i = 0; i < systems_.size(); ++i) Timed("AfterRoutines", systems_[i], [&, sys = systems_[i]] { sys->AfterRoutines(scaled); });
  RunPass("LateUpdate", Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) Timed("Render", systems_[i], [sys = systems_[i]] { sys->Render(); });

  Timed("end-of-frame routines", nullptr, [&] {
    Scheduler::Get().ResumeReady(true);
    auto fns = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : fns) fn();
  });

  Timed("destroys", nullptr, [&] { ProcessDestroys(); });
  if (!pendingScene_.empty()) {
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

template <class Fn>
void Engine::Timed(const char* what, EngineSystem* system, Fn&& fn) {
  FrameTimes& stats = FrameTimes::Get();
  if (!stats.Detailed()) {
    fn();
    return;
  }
  const std::string name = system ? SystemName(system) : std::string();  // it may go during its turn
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

void Engine::ProcessDestroys() {
  PendingWork& q = Q();
  // Delayed destroys whose time has come join this frame's queue.
  auto& d = q.delayed;
  for (auto it = d.begin(); it != d.end();) {
    if (!it->object) {
      it = d.erase(it);
    } else if (Time::time >= it->at) {
      q.objects.push_back(it->object);
      it = d.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may queue more (OnDestroy destroying others): drain until empty.
  while (!q.components.empty() || !q.objects.empty()) {
    auto comps = std::move(q.components);
    q.components.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) Lifecycle::DestroyComponentNow(c);
    auto objs = std::move(q.objects);
    q.objects.clear();
    for (auto& r : objs)
      if (GameObject* o = r.Get()) DestroyImmediate(o);
  }
}

bool Engine::LoadSceneNow(const std::string& name) {
  DestroyScene(active_);
  active_ = std::make_unique<Scene>(name);
  if (!BuildScene(*active_, name)) {
    Debug::LogError("Scene \"" + name + "\" could not be loaded");
    return false;
  }
  return true;
}

// --- Destroy, Instantiate, DontDestroyOnLoad ------------------------------------------------

void Destroy(GameObject* obj, float delay) {
  if (!obj || Lifecycle::DestroyQueued(obj)) return;
  if (delay > 0.0f) {
    Q().delayed.push_back({Ref<GameObject>(obj), Time::time + delay});
    return;
  }
  Lifecycle::DestroyQueued(obj) = true;
  Q().objects.emplace_back(obj);
}

void Destroy(Component* component) {
  if (component && !Lifecycle::Destroyed(component)) Q().components.emplace_back(component);
}

void Lifecycle::NotifyDestroy(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroyed_) continue;
    Scheduler::Get().StopOwnedBy(c);
    Deactivate(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
  }
  for (int i = 0; i < o->transform()->childCount(); ++i) NotifyDestroy(o->transform()->GetChild(i)->gameObject());
}

void Lifecycle::DestroyComponentNow(Component* c) {
  Scheduler::Get().StopOwnedBy(c);
  Deactivate(c);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  c->gameObject_->RemoveComponent(c);
}

void DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  Ref<GameObject> self(obj);
  Lifecycle::DestroyQueued(obj) = true;
  Lifecycle::NotifyDestroy(obj);
  if (!self) return;  // a callback destroyed it already
  auto& list = Lifecycle::OwningList(obj);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
  if (it != list.end()) {
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
  }
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Lifecycle::MoveToScene(obj->transform()->root()->gameObject(), Engine::Get().PersistentScene());
}

void Lifecycle::MoveToScene(GameObject* r, Scene& target) {
  if (r->scene_ == &target) return;
  auto& list = r->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == r; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> moved = std::move(*it);
  list.erase(it);
  target.roots_.push_back(std::move(moved));
  r->SetSceneRecursive(&target);
}

GameObject* Lifecycle::CloneTree(GameObject* src, Transform* parent, Scene* scene) {
  GameObject* copy = scene->CreateGameObject(src->name, parent);
  copy->tag = src->tag;
  copy->layer = src->layer;
  copy->activeSelf_ = src->activeSelf();
  copy->activeInHierarchy_ = copy->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  copy->transform()->SetLocalPositionAndRotation(src->transform()->localPosition(), src->transform()->localRotation());
  copy->transform()->SetLocalScale(src->transform()->localScale());
  for (const auto& c : src->components_) {
    if (c->destroyed_) continue;
    auto clone = c->Clone();
    if (!clone) {
      Debug::LogWarning(std::string("Instantiate: component ") + c->TypeName() + " of \"" + src->name +
                        "\" cannot be copied and was left out");
      continue;
    }
    clone->awoken_ = clone->started_ = clone->enabledCalled_ = false;
    copy->AttachComponent(std::move(clone));
  }
  for (int i = 0; i < src->transform()->childCount(); ++i)
    CloneTree(src->transform()->GetChild(i)->gameObject(), copy->transform(), scene);
  return copy;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  Scene* scene = parent ? parent->gameObject()->scene() : &Engine::Get().ActiveScene();
  ++Lifecycle::suspendDepth;
  GameObject* copy = Lifecycle::CloneTree(original, parent, scene);
  if (!parent) {
    copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  --Lifecycle::suspendDepth;
  Lifecycle::ActivateTree(copy);
  return copy;
}

}  // namespace engine
