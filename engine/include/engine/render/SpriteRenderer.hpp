#pragma once
// A textured quad on its object: flat (standing in the object's xy plane, or lying in xz as a
// marker on the road) or a billboard that always faces the camera.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class SpriteRenderer : public Component {
  SKID_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other);
  ~SpriteRenderer() override;

  glm::vec4 color{1.0f};       // multiplies the texture
  glm::vec2 size{1.0f, 1.0f};  // units, before the object's scale
  glm::vec2 pivot{0.5f, 0.5f};
  bool billboard = false;
  std::string plane = "xy";    // flat sprites: "xy" stands facing -z, "xz" lies facing up

  void SetTexture(std::shared_ptr<Texture> texture);
  // The sprite's own material (alpha blended, unlit); its "_Color" is `color`.
  Material* material() { return Material_(); }

  // Prefab fields: "texture" (e.g. "Textures/UI/Star") or "material" (an asset, copied so the
  // sprite's colour stays its own), "color" [r,g,b,a], "size" [w,h], "pivot" [x,y],
  // "billboard" bool, "plane" "xy" | "xz", "blend" "alpha" | "additive", "enabled".
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  Material* Material_();
  const Mesh& QuadMesh();
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> mesh_;
  glm::vec2 meshSize_{0.0f}, meshPivot_{-1.0f};
  std::string meshPlane_;
};

}  // namespace engine
