/*
 * Owns a tree of game objects and keeps three per-phase lists of running components in ascending
 * registration order. Root objects belong to roots_, children to their parent's transform.
 * Register gives a component its number, AddRunning and RemoveRunning move it in and out of the
 * lists its phase mask selects, and Compact later drops the gaps. Scene loading by name goes
 * through the engine and a replaceable builder function.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "core/Lifecycle.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = this;
  if (parent) {
    raw->transform_.parent_ = parent;
    // A new child under an inactive parent must start inactive in the hierarchy.
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

size_t Scene::ObjectCount() const {
  size_t n = 0;
  ForEachObject([&](GameObject*) { ++n; });
  return n;
}

namespace {
// Visits a parent before its children. The child count is read again on each step, so children
// that fn appends are visited too.
void WalkAll(GameObject* o, const std::function<void(GameObject*)>& fn) {
  fn(o);
  for (int i = 0; i < o->transform()->childCount(); ++i) WalkAll(o->transform()->GetChild(i)->gameObject(), fn);
}
}  // namespace

void Scene::ForEachObject(const std::function<void(GameObject*)>& fn) const {
  for (const auto& r : roots_) WalkAll(r.get(), fn);
}

void Scene::Clear() {
  while (!roots_.empty()) DestroyImmediate(roots_.back().get());
  for (PhaseList& p : phases_) p = PhaseList{};
  registered_ = 0;
}

void Scene::Register(Component* c) {
  // Numbers only grow, so a newly registered component sorts behind the earlier ones.
  c->registration_ = nextRegistration_++;
  ++registered_;
  // Moved here from another scene while running.
  if (c->started_ && c->enabledCalled_ && !c->destroyed_) AddRunning(c);
}

void Scene::Unregister(Component* c) {
  // Zero means not registered, which makes a second call harmless to the count.
  if (c->registration_ == 0) return;
  RemoveRunning(c);
  c->registration_ = 0;
  --registered_;
}

namespace {
auto Find(std::vector<std::pair<uint64_t, Component*>>& items, uint64_t registration) {
  return std::lower_bound(items.begin(), items.end(), registration,
                          [](const std::pair<uint64_t, Component*>& e, uint64_t r) { return e.first < r; });
}
}  // namespace

void Scene::AddRunning(Component* c) {
  if (c->registration_ == 0) return;
  // Only phases the component wants and isn't yet listed in, so repeated calls add no duplicates.
  const unsigned want = c->PhaseMask() & ~c->listed_;
  for (int p = 0; p < 3; ++p) {
    if (!(want & (1u << p))) continue;
    PhaseList& list = phases_[p];
    c->listed_ |= 1u << p;
    if (list.items.empty() || list.items.back().first < c->registration_) {
      list.items.emplace_back(c->registration_, c);  // the common case: the newest component
      continue;
    }
    // With entries 3, 5 and 9, a stopped 5 leaves an empty slot numbered 5 and takes it back here.
    // If Compact ran in between, 5 is inserted between 3 and 9.
    auto it = Find(list.items, c->registration_);
    if (it != list.items.end() && it->first == c->registration_) {
      it->second = c;  // its own hole
      --list.holes;
    } else {
      list.items.insert(it, {c->registration_, c});
      ++list.insertions;
    }
  }
}

void Scene::RemoveRunning(Component* c) {
  for (int p = 0; p < 3; ++p) {
    if (!(c->listed_ & (1u << p))) continue;
    PhaseList& list = phases_[p];
    auto it = Find(list.items, c->registration_);
    if (it != list.items.end() && it->second == c) {
      // The entry is blanked, not erased: its neighbours keep their positions and its number stays
      // searchable.
      it->second = nullptr;
      ++list.holes;
    }
  }
  c->listed_ = 0;
}

void Scene::Compact() {
  for (PhaseList& list : phases_) {
    if (list.holes == 0) continue;
    auto& v = list.items;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e.second == nullptr; }), v.end());
    list.holes = 0;
  }
}

namespace {
SceneManager::Builder& BuilderRef() {
  static SceneManager::Builder b;
  return b;
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestSceneLoad(name); }
Scene* SceneManager::GetActiveScene() { return &Engine::Get().ActiveScene(); }
void SceneManager::SetBuilder(Builder builder) { BuilderRef() = std::move(builder); }

bool BuildScene(Scene& scene, const std::string& name) {
  auto& b = BuilderRef();
  // Without a builder no scene can be built, which counts as failure.
  return b ? b(scene, name) : false;
}

}  // namespace engine
