/*
 * Turns JSON entries into trees of objects with components, for prefabs and whole scenes.
 * CreateTree makes the objects and records each attached component with its entry; LoadAll then
 * reads the fields, so a reference can name an object that comes later in the file.
 * Lifecycle::suspendDepth is raised through both passes, and activation comes after it is lowered.
 * Instantiate has Warm build a dormant template once per prefab and clones that, or builds from
 * the JSON again when the template cannot be copied.
 */
#include "engine/core/Prefab.hpp"

#include <algorithm>
#include <vector>

#include "core/Lifecycle.hpp"
#include "engine/core/BoundedJson.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"

namespace engine {

using nlohmann::json;

// --- PrefabContext ---------------------------------------------------------------------------

void PrefabContext::Error(const std::string& message) const {
  Debug::LogWarning(file_ + ": " + (element_.empty() ? std::string("root") : element_) + ": " + message);
}

// In a prefab the path is relative to the root, and an empty path is the root itself. In a scene
// the first part names a root object and the rest is searched below it: "House/Door" looks for
// "Door" under "House". If several roots share the name, the next one is tried when the rest is
// not found.
GameObject* PrefabContext::FindObject(const std::string& path) {
  // Counted before the search can fail, so a reference that finds nothing still keeps its prefab
  // from being cloned.
  ++lookups_;
  Transform* t = nullptr;
  if (!scene_) {
    if (!root_) return nullptr;
    if (path.empty()) return root_;
    t = root_->transform()->Find(path);
  } else {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : scene_->roots())
      if (r->name == first) {
        t = slash == std::string::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
        if (t) break;
      }
  }
  if (!t) {
    Error("no object at path \"" + path + "\"");
    return nullptr;
  }
  return t->gameObject();
}

namespace {
// A missing or null field returns false silently, a wrong type returns false with a message.
// Either way `get` does not run, so the caller's variable keeps the default it held.
template <class Check, class Get>
bool ReadAs(const PrefabContext& ctx, const json& entry, const char* key, const char* what, Check check, Get get) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return false;
  if (!check(*it)) {
    ctx.Error(std::string("field \"") + key + "\" must be " + what + ", got " + it->dump());
    return false;
  }
  get(*it);
  return true;
}

bool IsNumberArray(const json& j, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  return true;
}
}  // namespace

bool PrefabContext::Read(const json& e, const char* key, float& out) const {
  return ReadAs(*this, e, key, "a number", [](const json& j) { return j.is_number(); },
                [&](const json& j) { out = j.get<float>(); });
}
bool PrefabContext::Read(const json& e, const char* key, int& out) const {
  // A float is refused even without a fraction: 3 is read, 3.0 is reported.
  return ReadAs(*this, e, key, "an integer", [](const json& j) { return j.is_number_integer(); },
                [&](const json& j) { out = j.get<int>(); });
}
bool PrefabContext::Read(const json& e, const char* key, bool& out) const {
  return ReadAs(*this, e, key, "true or false", [](const json& j) { return j.is_boolean(); },
                [&](const json& j) { out = j.get<bool>(); });
}
bool PrefabContext::Read(const json& e, const char* key, std::string& out) const {
  return ReadAs(*this, e, key, "a string", [](const json& j) { return j.is_string(); },
                [&](const json& j) { out = j.get<std::string>(); });
}
bool PrefabContext::Read(const json& e, const char* key, Vector2& out) const {
  return ReadAs(*this, e, key, "[x, y]", [](const json& j) { return IsNumberArray(j, 2); },
                [&](const json& j) { out = Vector2(j[0].get<float>(), j[1].get<float>()); });
}
// One number fills all three parts, so a scale of 2 reads as (2, 2, 2).
bool PrefabContext::Read(const json& e, const char* key, Vector3& out) const {
  return ReadAs(*this, e, key, "[x, y, z] or a number",
                [](const json& j) { return IsNumberArray(j, 3) || j.is_number(); },
                [&](const json& j) {
                  out = j.is_number() ? Vector3(j.get<float>())
                                      : Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
                });
}
bool PrefabContext::Read(const json& e, const char* key, Color& out) const {
  return ReadAs(*this, e, key, "[r, g, b] or [r, g, b, a] in 0..1",
                [](const json& j) { return IsNumberArray(j, 3) || IsNumberArray(j, 4); },
                [&](const json& j) {
                  // Without a fourth number alpha is 1.
                  out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
                });
}
bool PrefabContext::Read(const json& e, const char* key, std::vector<std::string>& out) const {
  return ReadAs(*this, e, key, "a list of strings",
                [](const json& j) {
                  if (!j.is_array()) return false;
                  for (const auto& v : j)
                    if (!v.is_string()) return false;
                  return true;
                },
                [&](const json& j) { out = j.get<std::vector<std::string>>(); });
}
bool PrefabContext::Read(const json& e, const char* key, std::vector<float>& out) const {
  return ReadAs(*this, e, key, "a list of numbers",
                [](const json& j) {
                  if (!j.is_array()) return false;
                  for (const auto& v : j)
                    if (!v.is_number()) return false;
                  return true;
                },
                [&](const json& j) { out = j.get<std::vector<float>>(); });
}

// `out` changes only when an object was found; otherwise it keeps what the caller put there.
bool PrefabContext::ReadObject(const json& e, const char* key, GameObject*& out) {
  std::string path;
  if (!Read(e, key, path)) return false;
  GameObject* o = FindObject(path);
  if (!o) return false;
  out = o;
  return true;
}

// --- ComponentRegistry -----------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

// True only the first time a group name is seen, so a caller can use it to register that group's
// types once.
bool ComponentRegistry::BeginGroup(const std::string& group) {
  if (std::find(groups_.begin(), groups_.end(), group) != groups_.end()) return false;
  groups_.push_back(group);
  return true;
}

void ComponentRegistry::Register(const std::string& type, Factory factory) {
  if (factories_.count(type)) {
    // The first registration stays; the app stops at start-up on any conflict.
    conflicts_.push_back(type + " registered twice");
    Debug::LogError("component type " + type + " registered twice: register it only in its own folder");
    return;
  }
  factories_[type] = std::move(factory);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : factories_) out.push_back(name);
  return out;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
  auto it = factories_.find(type);
  return it == factories_.end() ? nullptr : it->second();
}

// --- Building --------------------------------------------------------------------------------

namespace {

// A component waiting for its fields. It is held by Ref because the Load of an earlier component
// may destroy it, and the loops skip such entries. `entry` points into the JSON document, which
// must stay unchanged until the loads have run.
struct PendingLoad {
  Ref<Component> component;
  const json* entry;
  std::string element;
};

// State of one build. A nested prefab gets its own Build, so its loads and messages use its own
// file, while depth and level carry on from the outer one and lookups are added back to it.
struct Build {
  Scene& scene;
  std::string file;
  std::vector<PendingLoad> loads;
  int depth = 0;  // prefabs placed inside prefabs
  int level = 0;  // objects inside objects, across nested prefabs
  int lookups = 0;  // object references read by fields, nested prefabs' included
};

// Far beyond any real layout; it keeps a hostile file from building a hierarchy that every
// recursive walk over transforms would then overflow on.
constexpr int kMaxObjectLevels = 48;

GameObject* CreateTree(const json& e, Transform* parent, Build& b, const std::string& path);

void ApplyTransform(const json& e, GameObject* o, const PrefabContext& ctx) {
  auto it = e.find("transform");
  if (it == e.end()) return;
  if (!it->is_object()) {
    ctx.Error("\"transform\" must be an object");
    return;
  }
  // Starts from the present values, so a key left out keeps what the object has. This matters when
  // a placed prefab overrides only part of its root's transform.
  Vector3 p = o->transform()->localPosition(), r(0.0f), s = o->transform()->localScale();
  bool hasR = ctx.Read(*it, "rotation", r);
  ctx.Read(*it, "position", p);
  ctx.Read(*it, "scale", s);
  // Without a "rotation" the quaternion is passed back as it is, not taken through Euler angles.
  o->transform()->SetLocalPositionAndRotation(p, hasR ? math::Euler(r) : o->transform()->localRotation());
  o->transform()->SetLocalScale(s);
}

void ApplyHeader(const json& e, GameObject* o, const PrefabContext& ctx) {
  ctx.Read(e, "name", o->name);
  ctx.Read(e, "tag", o->tag);
  ctx.Read(e, "layer", o->layer);
  bool active = true;
  if (ctx.Read(e, "active", active)) o->SetActive(active);
  ApplyTransform(e, o, ctx);
}

// Builds the prefab that an entry names and then lays the entry's header over its root. Only the
// header fields of the placing entry count: its "components" and "children" are not read.
GameObject* CreateNested(const json& e, Transform* parent, Build& b, const std::string& path) {
  PrefabContext ctx(b.file, nullptr);
  ctx.SetElement(nullptr, path);
  std::string ref;
  ctx.Read(e, "prefab", ref);
  // The level limit alone would not stop a prefab whose root entry names itself, since only
  // children raise the level. Depth rises with every nested prefab and ends that recursion.
  if (b.depth > 32) {
    ctx.Error("prefab \"" + ref + "\" nests too deeply (a prefab that contains itself?); skipped");
    return nullptr;
  }
  auto prefab = Resources::Load<Prefab>(ref);
  if (!prefab) {
    ctx.Error("prefab \"" + ref + "\" not found; skipped");
    return nullptr;
  }
  Build inner{b.scene, Resources::FilePath(ref, ".prefab.json"), {}, b.depth + 1, b.level};
  GameObject* o = CreateTree(prefab->root(), parent, inner, "");
  if (!o) return nullptr;
  // The nested prefab's own references resolve against its own root.
  PrefabContext innerCtx(inner.file, o);
  // Loaded here rather than with the outer build, so that paths inside the nested prefab cannot
  // depend on where it is placed.
  for (auto& l : inner.loads) {
    if (!l.component) continue;
    innerCtx.SetElement(l.component->gameObject(), l.element);
    try {
      l.component->Load(*l.entry, innerCtx);
    } catch (const std::exception& ex) {
      innerCtx.Error(std::string("bad field value: ") + ex.what());
    }
  }
  // References inside the nested prefab count for the outer one too: a clone of the outer tree
  // would copy them as well.
  b.lookups += inner.lookups + innerCtx.lookups();
  ctx.SetElement(o, path);
  // Applied last, so the placing entry's name, tag, layer, active flag and transform win over
  // those of the nested root.
  ApplyHeader(e, o, ctx);
  return o;
}

// Makes the object, its components and its children, but reads no component fields; those wait in
// `b.loads`. Returns null when the entry is refused, and the rest of the tree is still built.
// `path` serves only the messages.
GameObject* CreateTree(const json& e, Transform* parent, Build& b, const std::string& path) {
  if (!e.is_object()) {
    PrefabContext ctx(b.file, nullptr);
    ctx.SetElement(nullptr, path);
    ctx.Error("an object entry must be a JSON object; skipped");
    return nullptr;
  }
  // The outermost object is at level 0, so the deepest one made is at level 47 and its children
  // are skipped.
  if (b.level >= kMaxObjectLevels) {
    PrefabContext ctx(b.file, nullptr);
    ctx.SetElement(nullptr, path);
    ctx.Error("objects nest deeper than " + std::to_string(kMaxObjectLevels) + " levels; skipped");
    return nullptr;
  }
  if (e.contains("prefab")) return CreateNested(e, parent, b, path);

  GameObject* o = b.scene.CreateGameObject("GameObject", parent);
  PrefabContext ctx(b.file, nullptr);
  ctx.SetElement(o, path);
  ApplyHeader(e, o, ctx);
  // Taken after the header is read, so a root entry is reported by the name it was given.
  const std::string here = path.empty() ? o->name : path;
  ctx.SetElement(o, here);

  if (auto it = e.find("components"); it != e.end()) {
    if (!it->is_array()) {
      ctx.Error("\"components\" must be a list; skipped");
    } else {
      for (const auto& ce : *it) {
        std::string type;
        if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
          ctx.Error("a component entry needs a \"type\" string; skipped");
          continue;
        }
        type = ce["type"].get<std::string>();
        auto c = ComponentRegistry::Get().Create(type);
        if (!c) {
          ctx.Error("unknown component type \"" + type + "\"; skipped");
          continue;
        }
        // The callers have raised suspendDepth, so the component is not woken here; Awake comes
        // after its fields are loaded.
        Component* raw = o->AttachComponent(std::move(c));
        b.loads.push_back({Ref<Component>(raw), &ce, here + " (" + type + ")"});
      }
    }
  }
  if (auto it = e.find("children"); it != e.end()) {
    if (!it->is_array()) {
      ctx.Error("\"children\" must be a list; skipped");
    } else {
      int i = 0;
      for (const auto& ch : *it) {
        // A nameless child is called by its place in the list, counting skipped entries too: the
        // third one is "#2".
        std::string childName = ch.is_object() && ch.contains("name") && ch["name"].is_string()
                                    ? ch["name"].get<std::string>()
                                    : "#" + std::to_string(i);
        ++b.level;
        CreateTree(ch, o->transform(), b, here + "/" + childName);
        --b.level;
        ++i;
      }
    }
  }
  return o;
}

// Runs when the whole tree stands. With `sceneMode` set, paths start at the scene's root objects,
// otherwise at `root`. An exception from one component's Load is reported and the next component
// is still loaded; fields already read before the throw keep their new values.
void LoadAll(Build& b, GameObject* root, Scene* sceneMode) {
  PrefabContext ctx(b.file, root, sceneMode);
  for (auto& l : b.loads) {
    if (!l.component) continue;
    ctx.SetElement(l.component->gameObject(), l.element);
    try {
      l.component->Load(*l.entry, ctx);
    } catch (const std::exception& ex) {
      ctx.Error(std::string("bad field value: ") + ex.what());
    }
  }
  b.lookups += ctx.lookups();
}

// Sum of the objects held by the templates now alive.
size_t g_templateObjects = 0;

// Every component of the tree can be copied (a type without a copy would be left out).
bool Copyable(GameObject* o) {
  // Makes a real copy just to see whether the result is null.
  for (const auto& c : o->components())
    if (!c->Clone()) return false;
  for (int i = 0; i < o->transform()->childCount(); ++i)
    if (!Copyable(o->transform()->GetChild(i)->gameObject())) return false;
  return true;
}

}  // namespace

// Builds and activates one object tree. When called during another build, the depth is still above
// zero after the decrement, so the tree is not activated here.
GameObject* BuildObject(const json& entry, Transform* parent, Scene& scene, const std::string& file) {
  Build b{scene, file, {}, 0};
  ++Lifecycle::suspendDepth;
  GameObject* root = CreateTree(entry, parent, b, "");
  if (root) LoadAll(b, root, nullptr);
  --Lifecycle::suspendDepth;
  if (root && Lifecycle::suspendDepth == 0) Lifecycle::ActivateTree(root);
  return root;
}

// Like BuildObject, but the tree is never activated. `lookups` is written even when the result is
// null.
GameObject* BuildDormantObject(const json& entry, Scene& scene, const std::string& file, int& lookups) {
  Build b{scene, file, {}, 0};
  ++Lifecycle::suspendDepth;
  GameObject* root = CreateTree(entry, nullptr, b, "");
  if (root) LoadAll(b, root, nullptr);
  --Lifecycle::suspendDepth;
  lookups = b.lookups;
  return root;
}

size_t TemplateObjectCount() { return g_templateObjects; }

// --- Templates -------------------------------------------------------------------------------

struct Prefab::Template {
  // The members declared below are initialised before this body runs, so `scene` is ready to build
  // in.
  explicit Template(const Prefab& prefab) {
    int lookups = 0;
    root = BuildDormantObject(prefab.root(), scene, Resources::FilePath(prefab.path(), ".prefab.json"), lookups);
    // Copies of fields that point into the tree would point into the template, so such a
    // prefab keeps being built from its JSON.
    copyable = root && lookups == 0 && Copyable(root);
    objects = scene.ObjectCount();
    g_templateObjects += objects;
  }
  // Subtracts the count stored at construction, so the total stays balanced.
  ~Template() { g_templateObjects -= objects; }
  Scene scene{"Prefab template"};  // never run: its objects get no callbacks
  GameObject* root = nullptr;
  bool copyable = false;
  size_t objects = 0;
};

Prefab::Prefab(std::string path, json root) : path_(std::move(path)), root_(std::move(root)) {}

Prefab::~Prefab() = default;

// Reads the file again if Warm has released the document, which happens when another prefab nests
// this one, since nesting builds from JSON. The flag is cleared first, so a failed read is not
// repeated; the empty object that replaces it builds a bare GameObject. The returned reference
// goes stale in content when Warm releases the document.
const json& Prefab::root() const {
  if (released_) {
    released_ = false;
    const std::string file = Resources::FilePath(path_, ".prefab.json");
    std::string text;
    json again;
    if (ReadWholeFile(file, text) && ParseBoundedJson(text, again) && again.is_object()) {
      root_ = std::move(again);
    } else {
      Debug::LogWarning(file + ": could not be read again; building it from nothing");
      root_ = json::object();
    }
  }
  return root_;
}

// Builds the template at most once. One that cannot be copied is kept too, so that Instantiate
// knows to use the JSON without trying again.
void Prefab::Warm() const {
  if (template_) return;
  template_ = std::make_unique<Template>(*this);
  // Copies need the JSON no more (it is a large share of a prefab's memory). Not while a build is
  // under way: it may still be reading this document.
  if (template_->copyable && fromFile_ && Lifecycle::suspendDepth == 0) {
    // The temporary takes over the old document and frees it at the end of the statement.
    json().swap(root_);
    released_ = true;
  }
}

namespace {
std::vector<std::string>& WarmQueue() {
  static std::vector<std::string> queue;
  return queue;
}
}  // namespace

// Only notes the path; loading and building wait for WarmQueued.
void Prefab::WarmSoon(std::string path) { WarmQueue().push_back(std::move(path)); }

size_t Prefab::WarmQueued() {
  std::vector<std::string> paths;
  // The queue is emptied before the work starts, so a path queued while a prefab loads waits for
  // the next call and does not disturb the loop.
  paths.swap(WarmQueue());
  for (const std::string& path : paths)
    if (auto prefab = Resources::Load<Prefab>(path)) prefab->Warm();
  // Counts the paths taken, including those that did not load or were already warm.
  return paths.size();
}

void Prefab::ForgetQueued() { WarmQueue().clear(); }

// Also false before the first Warm.
bool Prefab::Templated() const { return template_ && template_->copyable; }

// The new object goes into the parent's scene, or into the active scene when there is no parent.
// The first call for a prefab pays for its template unless it was warmed earlier.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  Scene& scene = parent ? *parent->gameObject()->scene() : Engine::Get().ActiveScene();
  prefab.Warm();
  // Built anew each time, so that references resolve inside the new tree and not inside the
  // template.
  if (!prefab.template_->copyable)
    return BuildObject(prefab.root(), parent, scene, Resources::FilePath(prefab.path(), ".prefab.json"));
  // Keeps the cloned components asleep until the whole copy stands.
  ++Lifecycle::suspendDepth;
  GameObject* copy = Lifecycle::CloneTree(prefab.template_->root, parent, &scene);
  --Lifecycle::suspendDepth;
  if (Lifecycle::suspendDepth == 0) Lifecycle::ActivateTree(copy);
  return copy;
}

// Returns false, with the scene untouched, only when there is no "objects" list. Bad entries
// inside the list are reported and skipped, and the result is still true.
bool BuildSceneFromJson(const json& sceneJson, Scene& scene, const std::string& file) {
  if (!sceneJson.is_object() || !sceneJson.contains("objects") || !sceneJson["objects"].is_array()) {
    Debug::LogWarning(file + ": a scene file needs an \"objects\" list");
    return false;
  }
  Build b{scene, file, {}, 0};
  ++Lifecycle::suspendDepth;
  std::vector<GameObject*> roots;
  for (const auto& e : sceneJson["objects"]) {
    std::string n = e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
    if (GameObject* o = CreateTree(e, nullptr, b, n)) roots.push_back(o);
  }
  // All roots exist by now, so a field of the first object can refer to the last one.
  LoadAll(b, nullptr, &scene);
  --Lifecycle::suspendDepth;
  // Only after every field is loaded, and in file order, so an Awake can rely on the loaded fields
  // of objects further down the file.
  for (GameObject* r : roots) Lifecycle::ActivateTree(r);
  return true;
}

// A missing file and malformed JSON are logged differently, but both return false before anything
// is added to the scene.
bool LoadSceneFile(Scene& scene, const std::string& name) {
  const std::string file = Resources::FilePath("Scenes/" + name, ".scene.json");
  std::string text;
  if (!ReadWholeFile(file, text)) {
    Debug::LogWarning("scene file " + file + " not found");
    return false;
  }
  json j;
  std::string why;
  if (!ParseBoundedJson(text, j, &why)) {
    Debug::LogWarning(file + ": " + why + "; the scene was not loaded");
    return false;
  }
  return BuildSceneFromJson(j, scene, file);
}

}  // namespace engine
