#include "engine/core/Scene.hpp"

#include <algorithm>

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
  components_.clear();
  holes_ = 0;
}

void Scene::Register(Component* c) {
  c->registryIndex_ = static_cast<int>(components_.size());
  components_.push_back(c);
}

void Scene::Unregister(Component* c) {
  if (c->registryIndex_ >= 0 && static_cast<size_t>(c->registryIndex_) < components_.size() &&
      components_[static_cast<size_t>(c->registryIndex_)] == c) {
    components_[static_cast<size_t>(c->registryIndex_)] = nullptr;
    ++holes_;
  }
  c->registryIndex_ = -1;
}

void Scene::Compact() {
  if (holes_ == 0) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = static_cast<int>(i);
  holes_ = 0;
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
  return b ? b(scene, name) : false;
}

}  // namespace engine
