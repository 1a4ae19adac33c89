// Awake / OnEnable / Start / OnDisable / OnDestroy bookkeeping, deferred destruction, moving
// objects between scenes and copying them (Instantiate).
#include "core/Lifecycle.hpp"

#include <algorithm>

#include "core/Scheduler.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

// Holds Refs and not plain pointers: a target that dies while queued reads as null and is skipped.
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
  static PendingWork* q = new PendingWork;  // never destroyed, like the engine
  return *q;
}

}  // namespace

// Awake runs once in a component's life, even if the component is disabled. The flags are set
// before the callbacks, so a nested Activate does not repeat them.
void Lifecycle::Activate(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have deactivated the object or disabled the component.
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  }
  // enabledCalled_ pairs each OnEnable with one OnDisable.
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    // On its first enable a component waits for Start and joins the running lists after it. One
    // that has started joins at once, unless OnEnable has just switched it off again.
    if (!c->started_)
      QueueStart(c);
    else if (c->enabledCalled_ && !c->destroyed_ && c->gameObject_->scene_)
      c->gameObject_->scene_->AddRunning(c);
  }
}

// Does nothing without an earlier OnEnable. The component leaves the running lists before
// OnDisable is called.
void Lifecycle::Deactivate(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    if (c->gameObject_ && c->gameObject_->scene_) c->gameObject_->scene_->RemoveRunning(c);
    c->OnDisable();
  }
}

// Parents wake before their children. The state is checked again at each object, as a parent's
// callback may have deactivated the rest of the tree.
void Lifecycle::ActivateTree(GameObject* root) {
  if (!root->activeInHierarchy()) return;
  for (size_t i = 0; i < root->components_.size(); ++i) Activate(root->components_[i].get());
  for (int i = 0; i < root->transform()->childCount(); ++i) ActivateTree(root->transform()->GetChild(i)->gameObject());
}

void Lifecycle::QueueStart(Component* c) { Q().pendingStart.emplace_back(c); }

void Lifecycle::ClearPending() { Q() = PendingWork{}; }

void Lifecycle::RunPendingStarts() {
  // Start may create objects whose Start is queued again; loop until none is left.
  while (!Q().pendingStart.empty()) {
    // Swapped out, so that a Start which queues more fills a fresh vector and not the one being
    // walked.
    std::vector<Ref<Component>> batch;
    batch.swap(Q().pendingStart);
    for (auto& r : batch) {
      Component* c = r.Get();
      // A component disabled and enabled again before its Start is queued twice; started_ drops
      // the second entry.
      if (!c || c->started_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
      c->started_ = true;
      c->Start();
      // Start may have disabled or destroyed it.
      if (r.Get() && c->enabledCalled_ && !c->destroyed_ && c->gameObject_->scene_) c->gameObject_->scene_->AddRunning(c);
    }
  }
}

// Called by the engine with scaled game time, so delayed destroys stand still while timeScale is
// 0. Each round handles components before objects.
void Lifecycle::ProcessDestroys(double now) {
  PendingWork& q = Q();
  // Delayed destroys whose time has come join this frame's queue.
  auto& d = q.delayed;
  for (auto it = d.begin(); it != d.end();) {
    if (!it->object) {
      it = d.erase(it);
    } else if (now >= it->at) {
      q.objects.push_back(it->object);
      it = d.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may queue more (OnDestroy destroying others): drain until empty.
  while (!q.components.empty() || !q.objects.empty()) {
    // Taken out first, since OnDestroy may add to the queue. The objects are taken only after this
    // loop, so those queued by the components' callbacks go in the same round.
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

// --- Destroy, Instantiate, DontDestroyOnLoad ------------------------------------------------

void Destroy(GameObject* obj, float delay) {
  // A null or already queued object is ignored. Destroy(obj, 2) at time 10 falls due at 12 and
  // does not mark the object as queued, so a plain Destroy before then still works and the delayed
  // entry later finds a null Ref.
  if (!obj || Lifecycle::DestroyQueued(obj)) return;
  if (delay > 0.0f) {
    Q().delayed.push_back({Ref<GameObject>(obj), Time::time + delay});
    return;
  }
  Lifecycle::DestroyQueued(obj) = true;
  Q().objects.emplace_back(obj);
}

void Destroy(Component* component) {
  // A component may be queued twice; by the second entry its Ref is null.
  if (component && !Lifecycle::Destroyed(component)) Q().components.emplace_back(component);
}

// Runs the callbacks for the whole tree before any of it is freed, so OnDestroy can still reach
// the other objects. For each component, routines stop first, then comes OnDisable, then
// OnDestroy, which is left out if Awake never ran.
void Lifecycle::NotifyDestroy(GameObject* o) {
  if (Object::RememberingDestroyed()) Object::NoteDestroyed(o, "object \"" + o->name + "\"");
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroyed_) continue;
    NoteDestroyed(c);
    Scheduler::Get().StopOwnedBy(c);
    Deactivate(c);
    if (c->awoken_) c->OnDestroy();
    // Keeps a second walk over the same tree from repeating the callbacks.
    c->destroyed_ = true;
  }
  for (int i = 0; i < o->transform()->childCount(); ++i) NotifyDestroy(o->transform()->GetChild(i)->gameObject());
}

void Lifecycle::NoteDestroyed(const Component* c) {
  if (Object::RememberingDestroyed())
    Object::NoteDestroyed(c, std::string("component ") + c->TypeName() + " of \"" + c->name() + "\"");
}

void Lifecycle::DestroyComponentNow(Component* c) {
  NoteDestroyed(c);
  Scheduler::Get().StopOwnedBy(c);
  Deactivate(c);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  // Last, because it frees the component.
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
    // Taken out of its list before it is deleted, so the list is already in order when the
    // destructors run.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
  }
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The whole tree moves with its root, because a scene lists only its roots and children belong
  // to their parents.
  Lifecycle::MoveToScene(obj->transform()->root()->gameObject(), Engine::Get().PersistentScene());
}

void Lifecycle::MoveToScene(GameObject* r, Scene& target) {
  if (r->scene_ == &target) return;
  auto& list = r->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == r; });
  // An object with a parent is not among the roots and stays where it is.
  if (it == list.end()) return;
  std::unique_ptr<GameObject> moved = std::move(*it);
  list.erase(it);
  target.roots_.push_back(std::move(moved));
  // Moves the components' registrations to the new scene as well, for the whole tree.
  r->SetSceneRecursive(&target);
}

GameObject* Lifecycle::CloneTree(GameObject* src, Transform* parent, Scene* scene) {
  GameObject* copy = scene->CreateGameObject(src->name, parent);
  copy->tag = src->tag;
  copy->layer = src->layer;
  // Written directly and not through SetActive, so no callback runs. The parent is cloned before
  // its children, so its state is already known here.
  copy->activeSelf_ = src->activeSelf();
  copy->activeInHierarchy_ = copy->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  // The pose exactly as stored: normalising the rotation again could move it by a rounding step.
  Transform* t = copy->transform();
  t->localPosition_ = src->transform()->localPosition_;
  t->localRotation_ = src->transform()->localRotation_;
  t->localScale_ = src->transform()->localScale_;
  t->MarkDirty();
  for (const auto& c : src->components_) {
    if (c->destroyed_) continue;
    auto clone = c->Clone();
    if (!clone) {
      Debug::LogWarning(std::string("Instantiate: component ") + c->TypeName() + " of \"" + src->name +
                        "\" cannot be copied and was left out");
      continue;
    }
    // The copy has had no callbacks of its own yet; flags carried over from the original would
    // make Activate skip them.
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
  // Holds back activation in AttachComponent, so the first Awake finds the complete tree. A
  // counter and not a flag, so that nested calls do not end the suspension early.
  ++Lifecycle::suspendDepth;
  GameObject* copy = Lifecycle::CloneTree(original, parent, scene);
  if (!parent) {
    // Without a parent the copy keeps the original's world position and rotation: a child at local
    // x 1 under an unrotated, unscaled parent at x 5 is copied to x 6. With a parent it keeps the
    // local pose.
    copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  --Lifecycle::suspendDepth;
  // Comes after the counter is lowered, so that components added by these callbacks activate
  // normally.
  Lifecycle::ActivateTree(copy);
  return copy;
}

}  // namespace engine
