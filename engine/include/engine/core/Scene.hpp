#pragma once
// A scene: root objects, and per phase (FixedUpdate, Update, LateUpdate) the list of running
// components that implement it, so a pass touches only those.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  size_t ComponentCount() const { return registered_; }
  // Every object in the scene, active or not.
  size_t ObjectCount() const;
  void ForEachObject(const std::function<void(GameObject*)>& fn) const;
  // Destroys every object now (OnDisable and OnDestroy run).
  void Clear();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class Engine;
  friend class Lifecycle;

  void Register(Component* c);
  void Unregister(Component* c);
  // A started component whose OnEnable was delivered joins the lists of the phases it
  // implements; OnDisable or destruction takes it out.
  void AddRunning(Component* c);
  void RemoveRunning(Component* c);
  void Compact();

  // Entries stay in registration order (the order every pass calls them in); a component that
  // stops running leaves a hole (null) until Compact at the end of the frame.
  struct PhaseList {
    std::vector<std::pair<uint64_t, Component*>> items;  // (registration number, component)
    size_t holes = 0;
    uint64_t insertions = 0;  // bumped when an entry goes anywhere but the end
  };

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  PhaseList phases_[3];  // indexed by Component::Phase
  uint64_t nextRegistration_ = 1;
  size_t registered_ = 0;
};

class SceneManager {
 public:
  // Rebuilds the named scene at the end of the frame; objects marked DontDestroyOnLoad stay.
  static void LoadScene(const std::string& name);
  static Scene* GetActiveScene();
  // Fills a freshly created scene; returns false when the scene does not exist.
  using Builder = std::function<bool(Scene& scene, const std::string& name)>;
  static void SetBuilder(Builder builder);
};

}  // namespace engine
