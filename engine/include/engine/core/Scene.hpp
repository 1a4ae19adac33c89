#pragma once
// A scene: root objects and the list of components the frame loop calls.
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
  size_t ComponentCount() const { return components_.size() - holes_; }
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
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // null entries are holes left by destroyed components
  size_t holes_ = 0;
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
