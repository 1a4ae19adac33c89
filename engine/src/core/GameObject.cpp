/*
 * Implements the object tree: each GameObject owns its components and, through its transform, its
 * children, and knows the scene it is in. Changes of active state and added components are passed
 * to Lifecycle, which makes the callbacks, unless its suspendDepth says that a tree is still being
 * copied. The Find functions walk the active scene first, then the persistent one, and see active
 * objects only.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "core/Lifecycle.hpp"
#include "core/Scheduler.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {
// A plain integer without locking, so objects must be created and destroyed on one thread.
size_t g_liveGameObjects = 0;
}

GameObject::GameObject(std::string n) : name(std::move(n)) { ++g_liveGameObjects; }

size_t GameObject::LiveCount() { return g_liveGameObjects; }

GameObject::~GameObject() {
  --g_liveGameObjects;
  // Children go first so that no child outlives its parent's components.
  transform_.children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : &Engine::Get().ActiveScene();
  return scene->CreateGameObject(std::move(name), parent);
}

namespace {
// Visits parents before children. A false from visit skips that object's children but not its
// siblings.
void Walk(GameObject* o, bool activeOnly, const std::function<bool(GameObject*)>& visit) {
  if (activeOnly && !o->activeInHierarchy()) return;
  if (!visit(o)) return;
  for (int i = 0; i < o->transform()->childCount(); ++i) Walk(o->transform()->GetChild(i)->gameObject(), activeOnly, visit);
}

GameObject* FindActive(const std::function<bool(GameObject*)>& match) {
  GameObject* found = nullptr;
  for (Scene* s : {&Engine::Get().ActiveScene(), &Engine::Get().PersistentScene()}) {
    for (const auto& r : s->roots()) {
      Walk(r.get(), true, [&](GameObject* o) {
        // Returning false does not end the walk, so siblings of the match are still offered; they
        // are refused here to keep the first match.
        if (found) return false;
        if (match(o)) {
          found = o;
          return false;
        }
        return true;
      });
      if (found) return found;
    }
  }
  return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view n) {
  return FindActive([&](GameObject* o) { return o->name == n; });
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return FindActive([&](GameObject* o) { return o->tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (Scene* s : {&Engine::Get().ActiveScene(), &Engine::Get().PersistentScene()})
    for (const auto& r : s->roots())
      Walk(r.get(), true, [&](GameObject* o) {
        if (o->tag == t) out.push_back(o);
        return true;
      });
  return out;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* p = transform_.parent();
  // A root has no parent to hold it back, so its own flag decides alone.
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Stops where nothing changes: SetActive(true) on a child of an inactive parent gives false as
// before, so no callback runs. The new state is stored before the callbacks, so they can already
// read it, and an object's components are told before its children.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // While Instantiate builds a copy only the flags change; ActivateTree makes the callbacks once
  // the tree is complete.
  if (Lifecycle::suspendDepth == 0) {
    // Walked by index, since a callback may add components and reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now) {
        Lifecycle::Activate(c);
      } else {
        // A deactivated object's routines end, as they would on a phone build.
        Scheduler::Get().StopOwnedBy(c);
        Lifecycle::Deactivate(c);
      }
    }
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->UpdateActiveInHierarchy(now);
}

// The owner is set and the component registered with the scene before Activate, because Awake and
// OnEnable may use both.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->Register(c);
  if (Lifecycle::suspendDepth == 0 && activeInHierarchy_) Lifecycle::Activate(c);
  return c;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  // A component already marked destroyed may still be in the list and is passed over.
  for (const auto& c : components_)
    if (!c->destroyed_ && typeName == c->TypeName()) return c.get();
  return nullptr;
}

bool GameObject::SendMessage(const std::string& method, const std::any& arg) {
  bool handled = false;
  // Becomes null if a handler destroys this object; the loop then ends before it reads components_
  // again. Components after the first one that handles the message still get it.
  Ref<GameObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->HandleMessage(method, arg)) handled = true;
  }
  if (!handled) Debug::LogWarning("SendMessage " + method + " has no receiver on \"" + name + "\"");
  return handled;
}

// Components leave the old scene's register before scene_ is overwritten, as that is the last link
// to it. A null scene only unregisters them. An object already in the target ends the descent.
void GameObject::SetSceneRecursive(Scene* s) {
  if (scene_ == s) return;
  for (auto& c : components_) {
    if (scene_) scene_->Unregister(c.get());
    if (s) s->Register(c.get());
  }
  scene_ = s;
  for (auto& ch : transform_.children_) ch->SetSceneRecursive(s);
}

// Erasing the entry frees the component, so callers must have run its callbacks and must not use
// the pointer afterwards. A component that is not in the list is ignored.
void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
