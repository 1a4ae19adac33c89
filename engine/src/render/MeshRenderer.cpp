/*
 * Connects a game object's mesh and material to the RenderSystem. Meshes described by JSON come
 * from one cache, so equal parameters give the same mesh object. A renderer is listed from
 * OnEnable to OnDisable, and its setters take it off the list and put it back around a change. Its
 * material is shared until material() is called, which swaps in a private copy that can be edited
 * alone.
 */
#include "engine/render/MeshRenderer.hpp"

#include <functional>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

namespace {
// Builder meshes by their parameters: every piece of one kind shares one mesh. Found by a hash
// of the parameters and confirmed by comparing them, which is much cheaper than writing them out
// as text for every renderer of every piece laid.
struct CachedMesh {
  nlohmann::json params;
  std::shared_ptr<Mesh> mesh;
};
// The function-local static is built on first use, so callers do not depend on initialisation
// order between files. It is a multimap because different parameters can have the same hash.
std::unordered_multimap<std::size_t, CachedMesh>& MeshCache() {
  static std::unordered_multimap<std::size_t, CachedMesh> cache;
  return cache;
}
}  // namespace

// Returns null when "builder" is missing or not a string, or when the builder fails. A failure is
// not cached, so the next call with the same parameters tries again.
std::shared_ptr<Mesh> SharedBuilderMesh(const nlohmann::json& params) {
  if (!params.is_object() || !params.contains("builder") || !params["builder"].is_string()) return nullptr;
  const std::size_t key = std::hash<nlohmann::json>{}(params);
  auto& cache = MeshCache();
  auto range = cache.equal_range(key);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.params == params) return it->second.mesh;
  MeshData data;
  if (!BuildMesh(params["builder"].get<std::string>(), params, data)) return nullptr;
  auto mesh = std::make_shared<Mesh>(std::move(data));
  cache.emplace(key, CachedMesh{params, mesh});
  return mesh;
}

// Drops only the cache's own references: renderers keep the meshes they hold, and the next request
// builds a new one.
void ClearSharedMeshes() { MeshCache().clear(); }

namespace json {
std::shared_ptr<Material> LoadMaterialLogged(const std::string& name, const std::string& who) {
  auto m = RenderAssets::LoadMaterial(name);
  if (!m)
    Debug::LogWarning(who + ": no material \"" + name + "\" (looked for " + RenderAssets::Root() +
                      "/Materials/" + name + ".json)");
  return m;
}
std::shared_ptr<Texture> LoadTextureLogged(const std::string& path, const std::string& who) {
  auto t = RenderAssets::LoadTexture(path);
  if (!t) Debug::LogWarning(who + ": no texture \"" + path + "\"");
  return t;
}
}  // namespace json

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), isStatic(other.isStatic), mesh_(other.mesh_), material_(other.material_),
      ownsMaterial_(false) {
  // A copied renderer shares the original's material, even one the original had made its own.
}

// Runs whether or not OnDisable came first, so Remove can be called for a renderer that is no
// longer listed.
MeshRenderer::~MeshRenderer() { RenderSystem::Get().Remove(this); }

void MeshRenderer::OnEnable() { RenderSystem::Get().Add(this); }
void MeshRenderer::OnDisable() { RenderSystem::Get().Remove(this); }

// Swapping the mesh or material of an enabled renderer re-files it, so a static batch that holds
// it is rebuilt.
#define SKID_REFILE(stmt)                                               \
  do {                                                                  \
    const bool listed = isActiveAndEnabled();                           \
    if (listed) RenderSystem::Get().Remove(this);                       \
    stmt;                                                               \
    if (listed) RenderSystem::Get().Add(this);                          \
  } while (0)

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) { SKID_REFILE(mesh_ = std::move(mesh)); }

// On failure the current mesh stays in place.
bool MeshRenderer::SetMesh(const nlohmann::json& params) {
  auto m = SharedBuilderMesh(params);
  if (!m) return false;
  SetMesh(std::move(m));
  return true;
}

// Clearing ownsMaterial_ makes the next material() call clone again instead of editing the shared
// material.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  SKID_REFILE(material_ = std::move(material); ownsMaterial_ = false);
}

bool MeshRenderer::SetSharedMaterial(const std::string& name) {
  auto m = json::LoadMaterialLogged(name, "MeshRenderer on " + (gameObject() ? this->name() : std::string("?")));
  if (!m) return false;
  SetSharedMaterial(std::move(m));
  return true;
}

// The first call clones, or makes a "Lit" material if there is none; later calls return the same
// object until a shared material is set.
Material* MeshRenderer::material() {
  if (!ownsMaterial_) {
    auto copy = material_ ? material_->Clone() : std::make_shared<Material>("Lit");
    SKID_REFILE(material_ = std::move(copy); ownsMaterial_ = true);
  }
  return material_.get();
}

#undef SKID_REFILE

void MeshRenderer::Load(const nlohmann::json& e, PrefabContext& ctx) {
  if (auto it = e.find("mesh"); it != e.end()) {
    // The assignment sits inside the test, so a lookup that fails leaves mesh_ null as well as
    // reporting the error.
    if (!it->is_object() || !it->contains("builder"))
      ctx.Error("\"mesh\" needs {\"builder\": name, parameters...}");
    else if (!(mesh_ = SharedBuilderMesh(*it)))
      ctx.Error("unknown mesh builder " + (*it)["builder"].dump());
  }
  std::string mat;
  if (ctx.Read(e, "material", mat)) {
    material_ = RenderAssets::LoadMaterial(mat);
    ownsMaterial_ = false;
    if (!material_) ctx.Error("no material \"" + mat + "\" in " + RenderAssets::Root() + "/Materials");
  }
  ctx.Read(e, "static", isStatic);
  json::ReadEnabled(ctx, e, *this);
}

}  // namespace engine
