#pragma once
// Draws a mesh with a material on its object. Meshes come from the named builders and are built
// once for each distinct set of parameters; materials are shared assets, so a change to the
// shared material (its "_Color", "_MixValue") shows on every renderer that names it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
  SKID_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  // A mesh from a builder and its parameters ({"builder": "box", "size": [1, 1, 1]}); shared
  // with every renderer built from the same parameters. False for an unknown builder.
  bool SetMesh(const nlohmann::json& params);

  // The asset itself: changing it changes every renderer that shares it.
  Material* sharedMaterial() const { return material_.get(); }
  const std::shared_ptr<Material>& sharedMaterialPtr() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // By asset name ("curve90_TextureMat"); false (material unchanged) when it cannot be loaded.
  bool SetSharedMaterial(const std::string& name);
  // A copy of the shared material owned by this renderer alone, made on first use.
  Material* material();

  // Static renderers are merged with their neighbours that share a material into one draw. They
  // may still move (their batch is rebuilt), but that is slow: keep moving things dynamic.
  bool isStatic = false;

  // Prefab fields: "mesh" {"builder": name, parameters…}, "material" name, "static" bool,
  // "enabled" bool.
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  // Static batching bookkeeping, owned by the render system.
  bool inBatch_ = false;
  long long batchCell_ = 0;
  glm::mat4 batchedMatrix_{1.0f};
};

// Builds (or finds) the shared mesh for a builder entry; null for an unknown builder.
std::shared_ptr<Mesh> SharedBuilderMesh(const nlohmann::json& params);
// Forgets the shared builder meshes (tests).
void ClearSharedMeshes();

}  // namespace engine
