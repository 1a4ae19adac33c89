#pragma once
// Assets by resource path below the assets root (assets/ next to the executable, or --assets).
//   Resources::Load<Prefab>("Prefab/UI/Combo")     → <root>/Prefab/UI/Combo.prefab.json
//   Resources::Load<TextAsset>("Configure/TrackJson") → <root>/Configure/TrackJson.json (or .txt)
// A missing or unreadable asset answers empty (nullptr); nothing throws.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A prefab's JSON and, once it is first instantiated (or warmed), its template: the object tree
// built from the JSON once, outside every scene that runs, which later instances copy instead of
// reading the JSON again. A prefab whose components refer to objects of its own tree (paths)
// cannot be copied that way and is built from the JSON every time.
class Prefab {
 public:
  Prefab(std::string path, nlohmann::json root);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;
  const std::string& path() const { return path_; }
  // The prefab's JSON. A prefab whose instances are copies of its template lets go of it once
  // the template is built; asking for it after that reads the file again.
  const nlohmann::json& root() const;

  // Builds the template now, so the first instance costs no more than the next.
  void Warm() const;
  // Asks for the prefab at `path` to be read and warmed before the first frame, but not now:
  // the game's start can do it on another thread while the window opens (WarmQueued), and the
  // first frame does what is still queued.
  static void WarmSoon(std::string path);
  // Reads and warms every queued prefab; answers how many were queued. Only one thread may use
  // the engine's objects and assets while it runs.
  static size_t WarmQueued();
  static void ForgetQueued();
  // Whether instances are copies of the template (false until warmed or first instantiated).
  bool Templated() const;

 private:
  friend GameObject* Instantiate(const Prefab& prefab, Transform* parent);
  friend class Resources;
  struct Template;
  std::string path_;
  mutable nlohmann::json root_;
  bool fromFile_ = false;          // read by Resources, so it can be read again
  mutable bool released_ = false;  // root_ let go of after the template was built
  mutable std::unique_ptr<Template> template_;
};

class TextAsset {
 public:
  TextAsset(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}
  const std::string& path() const { return path_; }
  const std::string& text() const { return text_; }

 private:
  std::string path_;
  std::string text_;
};

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // Full file name for a resource path and extension, e.g. ("Sounds/x", ".wav").
  static std::string FilePath(const std::string& resourcePath, const std::string& extension);

  template <class T>
  static std::shared_ptr<const T> Load(const std::string& path);

  // Parsed prefabs are kept, as a phone build keeps loaded assets; tests may drop them.
  static void ClearCache();
};

template <>
std::shared_ptr<const Prefab> Resources::Load<Prefab>(const std::string& path);
template <>
std::shared_ptr<const TextAsset> Resources::Load<TextAsset>(const std::string& path);

// Builds a new instance of a prefab under `parent` (nullptr: scene root), placed as stored.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent = nullptr);

}  // namespace engine
