/*
 * Draws a textured quad whose mesh and material are both made on first use. Load and SetTexture go
 * through Material_, so a sprite without a material of its own gets an unlit, alpha-blended one.
 * QuadMesh hands out a cached mesh and compares the current fields with those it was built from,
 * so size, pivot and plane can be changed directly at any time.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Prefab.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

// The clone lets a copy change texture or blend without touching the original. The mesh is left
// out and gets built at the copy's first QuadMesh.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other), color(other.color), size(other.size), pivot(other.pivot),
      billboard(other.billboard), plane(other.plane),
      material_(other.material_ ? other.material_->Clone() : nullptr) {}

SpriteRenderer::~SpriteRenderer() { RenderSystem::Get().Remove(this); }
void SpriteRenderer::OnEnable() { RenderSystem::Get().Add(this); }
void SpriteRenderer::OnDisable() { RenderSystem::Get().Remove(this); }

Material* SpriteRenderer::Material_() {
  if (!material_) {
    material_ = std::make_shared<Material>("Unlit");
    material_->blend = BlendMode::Alpha;
    material_->cull = CullMode::Off;
    material_->depthWrite = false;
  }
  return material_.get();
}

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture) { Material_()->SetMainTexture(std::move(texture)); }

const Mesh& SpriteRenderer::QuadMesh() {
  // Unit-colour quad; the sprite's colour is its material's.
  if (!mesh_ || meshSize_ != size || meshPivot_ != pivot || meshPlane_ != plane) {
    SpriteQuadParams p;
    p.size = size;
    p.pivot = pivot;
    p.plane = plane;
    mesh_ = std::make_shared<Mesh>(BuildSpriteQuad(p));
    // Remember what the mesh was built from; without this the test above would rebuild it on every
    // call.
    meshSize_ = size;
    meshPivot_ = pivot;
    meshPlane_ = plane;
  }
  return *mesh_;
}

void SpriteRenderer::Load(const nlohmann::json& e, PrefabContext& ctx) {
  std::string mat, tex, blend;
  // The material comes first so that texture and blend are applied on top of it. If it cannot be
  // loaded, they go to the material already held or to a new default one.
  if (ctx.Read(e, "material", mat)) {
    if (auto m = RenderAssets::LoadMaterial(mat)) material_ = m->Clone();
    else ctx.Error("no material \"" + mat + "\" in " + RenderAssets::Root() + "/Materials");
  }
  if (ctx.Read(e, "texture", tex)) {
    if (auto t = RenderAssets::LoadTexture(tex)) SetTexture(t);
    else ctx.Error("no texture \"" + tex + "\"");
  }
  if (ctx.Read(e, "blend", blend)) Material_()->blend = blend == "additive" ? BlendMode::Additive : BlendMode::Alpha;
  json::ReadColor(ctx, e, "color", color);
  ctx.Read(e, "size", size);
  ctx.Read(e, "pivot", pivot);
  ctx.Read(e, "billboard", billboard);
  // An unknown plane is reported and replaced by "xy", so QuadMesh does not get the bad name from
  // here.
  if (ctx.Read(e, "plane", plane) && plane != "xy" && plane != "xz") {
    ctx.Error("plane must be \"xy\" or \"xz\"");
    plane = "xy";
  }
  json::ReadEnabled(ctx, e, *this);
}

}  // namespace engine
