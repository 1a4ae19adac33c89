#pragma once
// Internal: the bookkeeping behind Awake / OnEnable / Start / OnDisable / OnDestroy, shared by
// GameObject, Component, Scene, the frame loop and the prefab builder.
#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class Lifecycle {
 public:
  // Awake once, then OnEnable if enabled; queues Start. Only for objects active in the hierarchy.
  static void Activate(Component* c);
  // OnDisable if OnEnable was delivered.
  static void Deactivate(Component* c);
  // Activates every component of an object tree that is active in the hierarchy, parents first.
  static void ActivateTree(GameObject* root);
  static void QueueStart(Component* c);
  static void RunPendingStarts();
  // OnDisable and OnDestroy for a whole tree, and its routines stopped.
  static void NotifyDestroy(GameObject* o);
  static void DestroyComponentNow(Component* c);
  // Remembers what a dead handle to `c` pointed at, for the handle check's message.
  static void NoteDestroyed(const Component* c);
  static GameObject* CloneTree(GameObject* src, Transform* parent, Scene* scene);
  static void MoveToScene(GameObject* root, Scene& scene);
  static std::vector<std::unique_ptr<GameObject>>& OwningList(GameObject* o) { return o->transform_.OwningList(); }
  static void ClearPending();
  // Destroys what Destroy queued for this frame and delayed destroys whose time (game seconds)
  // has come, until OnDestroy handlers queue no more.
  static void ProcessDestroys(double now);

  // Calls `fn` on every live, started, active and enabled component of the scene that implements
  // `phase`, in registration order. Components registered meanwhile are not visited this time
  // round; one enabled meanwhile is if its turn has not passed yet.
  template <class Fn>
  static void ForEachRunning(Scene& scene, Component::Phase phase, Fn fn) {
    Scene::PhaseList& list = scene.phases_[phase];
    const uint64_t limit = scene.nextRegistration_;
    uint64_t insertions = list.insertions;
    for (size_t i = 0; i < list.items.size();) {
      const auto [registration, c] = list.items[i];
      if (registration >= limit) break;
      if (c && c->started_ && c->isActiveAndEnabled()) fn(c);
      if (list.insertions == insertions) {
        ++i;
        continue;
      }
      // Entries were put in before ours: find our place again.
      insertions = list.insertions;
      i = static_cast<size_t>(std::upper_bound(list.items.begin(), list.items.end(), registration,
                                               [](uint64_t r, const auto& e) { return r < e.first; }) -
                              list.items.begin());
    }
  }

  static bool& DestroyQueued(GameObject* o) { return o->destroyQueued_; }
  static bool Destroyed(const Component* c) { return c->destroyed_; }
  static bool Awoken(const Component* c) { return c->awoken_; }

  // While > 0, newly attached components wait for ActivateTree (used while building a prefab).
  static inline int suspendDepth = 0;
};

}  // namespace engine
