#pragma once
// Building objects from prefab and scene JSON, and the factory of component types.
//
// An object entry: {"name", "tag", "active", "layer", "transform": {"position": [x,y,z],
// "rotation": [pitch,yaw,roll] (degrees), "scale": [x,y,z] or s}, "components": [{"type": ...,
// fields...}], "children": [...]}. An entry {"prefab": "Prefab/…", name/transform/active
// overrides} places an instance of another prefab. Object references in component fields are
// child paths from the root of the file ("" is the root itself; in a scene the first name is a
// root object).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

class PrefabContext {
 public:
  // With a scene, paths start with the name of a root object of that scene; otherwise they are
  // relative to `root`.
  PrefabContext(std::string file, GameObject* root, Scene* scene = nullptr)
      : file_(std::move(file)), root_(root), scene_(scene) {}

  const std::string& file() const { return file_; }
  GameObject* self() const { return self_; }
  // Object at a child path from the file's root; logs and answers nullptr when absent.
  GameObject* FindObject(const std::string& path);
  // One clear line naming the file and the element.
  void Error(const std::string& message) const;

  // Typed readers: when the key is present but of the wrong type the error is logged and `out`
  // keeps its value. Return whether `out` was set.
  bool Read(const nlohmann::json& entry, const char* key, float& out) const;
  bool Read(const nlohmann::json& entry, const char* key, int& out) const;
  bool Read(const nlohmann::json& entry, const char* key, bool& out) const;
  bool Read(const nlohmann::json& entry, const char* key, std::string& out) const;
  bool Read(const nlohmann::json& entry, const char* key, Vector2& out) const;
  bool Read(const nlohmann::json& entry, const char* key, Vector3& out) const;
  bool Read(const nlohmann::json& entry, const char* key, Color& out) const;
  bool Read(const nlohmann::json& entry, const char* key, std::vector<std::string>& out) const;
  bool Read(const nlohmann::json& entry, const char* key, std::vector<float>& out) const;
  // An object reference: a child path string.
  bool ReadObject(const nlohmann::json& entry, const char* key, GameObject*& out);

  // Object lookups made through this context (FindObject, ReadObject).
  int lookups() const { return lookups_; }

  // Set by the builder for each element.
  void SetElement(GameObject* self, std::string element) {
    self_ = self;
    element_ = std::move(element);
  }

 private:
  std::string file_;
  GameObject* root_;
  Scene* scene_;
  GameObject* self_ = nullptr;
  std::string element_;
  int lookups_ = 0;
};

// The factory of component types by the name prefabs use. Each folder registers its own types
// once (`if (!r.BeginGroup("track")) return;` then `r.Register<T>()` per type); the name comes
// from the type's SKID_COMPONENT. A name registered twice is a start-up error: it is logged, kept
// in Conflicts(), and the app refuses to start.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Get();

  // True the first time a group is begun in this process; tests and tools may call a folder's
  // registration as often as they like.
  bool BeginGroup(const std::string& group);
  template <class T>
  void Register() {
    Register(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  // For factories that are not a plain type (tests); the same duplicate rule holds.
  void Register(const std::string& type, Factory factory);

  std::unique_ptr<Component> Create(const std::string& type) const;
  bool Has(const std::string& type) const { return factories_.count(type) > 0; }
  std::vector<std::string> Names() const;
  // One line per name registered more than once ("TrackEffect registered twice").
  const std::vector<std::string>& Conflicts() const { return conflicts_; }

 private:
  std::map<std::string, Factory> factories_;
  std::vector<std::string> groups_;
  std::vector<std::string> conflicts_;
};

// Builds one object tree from an entry under `parent` in `scene`. `file` names the source in
// log lines. Components are awoken once the whole tree exists.
GameObject* BuildObject(const nlohmann::json& entry, Transform* parent, Scene& scene, const std::string& file);
// Builds an object tree with its fields read but no callback run (no Awake, OnEnable or Start),
// for a template that instances copy. `lookups` counts the object references its fields read.
GameObject* BuildDormantObject(const nlohmann::json& entry, Scene& scene, const std::string& file, int& lookups);
// Objects held by prefab templates: they exist but are in no scene that runs, so they are not
// counted among the live objects.
size_t TemplateObjectCount();
// Fills a scene from a scene file's JSON ({"objects": [...]}). Returns false when malformed.
bool BuildSceneFromJson(const nlohmann::json& sceneJson, Scene& scene, const std::string& file);
// Loads <root>/Scenes/<name>.scene.json into the scene.
bool LoadSceneFile(Scene& scene, const std::string& name);

}  // namespace engine
