#pragma once
// The frame loop. One call of Frame(dt) runs, in order:
//   input → fixed steps owed (FixedUpdate of all → systems' FixedStep: physics) → Update of all
//   → routines → tweens → systems' AfterRoutines (audio) → LateUpdate of all → systems' Render
//   → end-of-frame routines → pending destroys → scene load → systems' EndFrame (saves).
// See docs/frame.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class Scene;
class GameObject;

// A part of the engine that takes a turn in the frame (physics, tweens, audio, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float dt) {}
  virtual void AfterRoutines(float dt) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // Called before the objects of a scene are destroyed by a scene load or shutdown.
  virtual void SceneUnloading(Scene& scene) {}
};

class Engine {
 public:
  static Engine& Get();

  // Sets up the active scene (empty) and time. Safe to call again: shuts down first.
  void Init();
  // Destroys every scene object and forgets every routine; systems stay registered.
  void Shutdown();

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // One frame with `unscaledDt` seconds of real time.
  void Frame(float unscaledDt);
  // Convenience for tests: `frames` frames of `dt` each.
  void Step(float dt, int frames = 1);

  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  // Builds the named scene now (the deferred form is SceneManager::LoadScene).
  bool LoadSceneNow(const std::string& name);
  void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }

  // Runs `fn` at the end of the current frame, after end-of-frame routines.
  void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

  size_t LiveObjects() const;
  size_t PeakLiveObjects() const { return peakObjects_; }
  uint64_t Frames() const { return frames_; }
  bool Running() const { return running_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Most fixed steps one frame may run; the rest of the owed time is dropped so a slow frame
  // cannot snowball.
  int maxFixedStepsPerFrame = 8;


 private:
  friend class Scene;
  void RunFixedSteps();
  // Runs `fn`; when frames are profiled, times it as the step `what` (of `system` if given).
  template <class Fn>
  void Timed(const char* what, EngineSystem* system, Fn&& fn);
  // Calls `fn` on every running component of both scenes.
  template <class Fn>
  void RunPass(const char* what, Component::Phase phase, Fn&& fn);
  void ProcessDestroys();
  void DestroyScene(std::unique_ptr<Scene>& scene);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::function<void()>> endOfFrame_;
  std::string pendingScene_;
  double fixedAccumulator_ = 0.0;
  size_t peakObjects_ = 0;
  uint64_t frames_ = 0;
  bool running_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
