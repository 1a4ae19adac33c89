#pragma once
// A named object in the scene with a transform, a tag, an active flag and components.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;
class Prefab;

class GameObject : public Object {
 public:
  static constexpr const char* kTypeName = "GameObject";
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object at the root of the active scene, or under `parent`.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // First active object with this name in the loaded scenes, or nullptr.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Objects alive in every scene (kept as a count so the frame loop need not walk the scenes).
  static size_t LiveCount();

  std::string name;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  Component* GetComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the handler registered under `method` on every component of this object. Logs a
  // warning when no component answers.
  bool SendMessage(const std::string& method, const std::any& arg = {});

 private:
  friend class Transform;
  friend class Component;
  friend class Scene;
  friend class Lifecycle;

  void UpdateActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(Scene* scene);
  void RemoveComponent(Component* c);

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_.childCount(); ++i)
    if (T* t = transform_.GetChild(i)->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < transform_.childCount(); ++i)
    for (T* t : transform_.GetChild(i)->gameObject()->template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// Queues `obj` (and its children) for destruction at the end of the frame, or after `delay`
// seconds of game time. Destroying an already destroyed or queued object does nothing.
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* component);
// Destroys at once: OnDisable and OnDestroy run now and the object is gone on return.
void DestroyImmediate(GameObject* obj);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* obj);
// Copies a live object and its children (components are copied with their values) under
// `parent`; handles inside the copy still point at the original's objects.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace engine
