#pragma once
// Internal: the bookkeeping behind Awake / OnEnable / Start / OnDisable / OnDestroy, shared by
// GameObject, Component, Scene, the frame loop and the prefab builder.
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
  static GameObject* CloneTree(GameObject* src, Transform* parent, Scene* scene);
  static void MoveToScene(GameObject* root, Scene& scene);
  static std::vector<std::unique_ptr<GameObject>>& OwningList(GameObject* o) { return o->transform_.OwningList(); }
  static void ClearPending();

  // Calls `fn` on every live, started, active and enabled component of the scene. Components
  // registered meanwhile are not visited this time round.
  template <class Fn>
  static void ForEachRunning(Scene& scene, Fn fn) {
    auto& list = scene.components_;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c && c->started_ && c->isActiveAndEnabled()) fn(c);
    }
  }

  static bool& DestroyQueued(GameObject* o) { return o->destroyQueued_; }
  static bool Destroyed(const Component* c) { return c->destroyed_; }
  static bool Awoken(const Component* c) { return c->awoken_; }

  // While > 0, newly attached components wait for ActivateTree (used while building a prefab).
  static inline int suspendDepth = 0;
};

}  // namespace engine
