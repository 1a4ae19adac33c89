#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual callbacks in the order of
// docs/frame.md; handlers registered by name receive SendMessage calls (tween completions).
#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class PrefabContext;

using MessageHandler = std::function<void(const std::any& arg)>;

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // OnDestroy has run (or is running); the object goes at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines run until they finish, the component is destroyed, its object is deactivated, or
  // StopAllCoroutines is called.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Makes `method` reachable by SendMessage on this component's object.
  void RegisterMessage(const std::string& method, MessageHandler handler);
  bool HandleMessage(const std::string& method, const std::any& arg);

  // The per-frame callbacks a component type implements, so that passes skip the others.
  enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2 };
  static constexpr unsigned kAllPhases = 7;
  virtual unsigned PhaseMask() const { return kAllPhases; }

  // Type name used by prefabs and logs.
  virtual const char* TypeName() const { return "Component"; }
  // Copies of components for Instantiate of a live object.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Reads the component's fields from its prefab entry. Errors are logged by the caller's
  // context; a bad field keeps its default.
  virtual void Load(const nlohmann::json& entry, PrefabContext& context) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Lifecycle;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  uint64_t registration_ = 0;  // order of registration in its scene; 0: not registered
  unsigned listed_ = 0;        // phases whose list holds this component
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

// Adds the type's name (kTypeName, TypeName), Clone and PhaseMask to a component class; the
// class must be copyable. The name is the one prefabs use and ComponentRegistry::Register<T>()
// takes. A callback not overridden anywhere below Component still names Component's own member.
#define SKID_COMPONENT(Type)                                                          \
 public:                                                                              \
  static constexpr const char* kTypeName = #Type;                                     \
  const char* TypeName() const override { return #Type; }                            \
  unsigned PhaseMask() const override {                                               \
    using Base = ::engine::Component;                                                 \
    return (std::is_same_v<decltype(&Type::FixedUpdate), void (Base::*)()> ? 0u : 1u) | \
           (std::is_same_v<decltype(&Type::Update), void (Base::*)()> ? 0u : 2u) |      \
           (std::is_same_v<decltype(&Type::LateUpdate), void (Base::*)()> ? 0u : 4u);   \
  }                                                                                   \
  std::unique_ptr<::engine::Component> Clone() const override {                      \
    return std::make_unique<Type>(*this);                                             \
  }                                                                                   \
                                                                                      \
 private:

}  // namespace engine
