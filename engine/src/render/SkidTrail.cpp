/*
 * Lays a flat ribbon of marks along the path of the object it sits on. Each LateUpdate runs Tick,
 * which ages the stored points, drops the dead ones and may call Lay to add one. RibbonMesh turns
 * the points into triangles on demand, and only when meshDirty_ says that something has changed.
 * Code that alters points_ must therefore set that flag and keep the first remaining point marked
 * as a strip start.
 */
#include "engine/render/SkidTrail.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

namespace {
// Right of a heading on the ground, in the left-handed frame: +z heading -> +x.
glm::vec3 RightOf(glm::vec3 dir) {
  dir.y = 0.0f;
  const float len = glm::length(dir);
  // A heading straight up or down has no direction on the ground, so a fixed right is returned
  // instead of dividing by nearly zero.
  if (len < 1e-6f) return {1.0f, 0.0f, 0.0f};
  dir /= len;
  return {dir.z, 0.0f, -dir.x};
}
}  // namespace

// Points and mesh are not copied, so a copy begins without marks. The material is cloned because
// material() writes this trail's colour into it.
SkidTrail::SkidTrail(const SkidTrail& o)
    : Component(o), width(o.width), lifetime(o.lifetime), minVertexDistance(o.minVertexDistance),
      maxSegment(o.maxSegment), yOffset(o.yOffset), color(o.color), emitting(o.emitting),
      stopOnDetach(o.stopOnDetach), maxPoints(o.maxPoints),
      material_(o.material_ ? o.material_->Clone() : nullptr), additive_(o.additive_) {}

SkidTrail::~SkidTrail() { RenderSystem::Get().Remove(this); }
void SkidTrail::OnEnable() { RenderSystem::Get().Add(this); }
void SkidTrail::OnDisable() { RenderSystem::Get().Remove(this); }
void SkidTrail::LateUpdate() { Tick(Time::deltaTime); }

void SkidTrail::Clear() {
  points_.clear();
  hasLaid_ = false;
  meshDirty_ = true;
}

void SkidTrail::Lay(const glm::vec3& p, bool startsStrip) {
  Point pt;
  pt.position = p;
  pt.time = clock_;
  pt.startsStrip = startsStrip || points_.empty();
  if (pt.startsStrip) {
    // With no earlier point in the strip to measure from, the object's forward stands in until the
    // second point corrects it.
    pt.right = RightOf(transform() ? transform()->forward() : glm::vec3(0, 0, 1));
  } else {
    pt.right = RightOf(p - points_.back().position);
    // A strip's first point takes its heading from the way the strip actually goes.
    if (points_.back().startsStrip) points_.back().right = pt.right;
  }
  points_.push_back(pt);
  hasLaid_ = true;
  lastLaid_ = p;
  // A maxPoints of zero or less means no cap. Otherwise the oldest points go, and the new front
  // must start a strip because RibbonMesh reads the point before any that does not.
  if (maxPoints > 0 && static_cast<int>(points_.size()) > maxPoints) {
    points_.erase(points_.begin(), points_.begin() + (points_.size() - maxPoints));
    points_.front().startsStrip = true;
  }
  meshDirty_ = true;
}

void SkidTrail::Tick(float dt) {
  clock_ += dt;
  if (lifetime > 0.0f && !points_.empty()) {
    // Points are stored in the order they were laid, so the expired ones sit together at the
    // front.
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [&](const Point& p) { return clock_ - p.time < lifetime; });
    if (alive != points_.begin()) {
      points_.erase(points_.begin(), alive);
      if (!points_.empty()) points_.front().startsStrip = true;
    }
    meshDirty_ = true;  // the ends fade as they age
  }
  if (!transform()) return;
  GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  // The first Tick only records the parent. After that any change of parent counts as detaching,
  // not just losing it.
  if (started_ && !(lastParent_ == parent) && stopOnDetach) detached_ = true;
  lastParent_ = parent;
  started_ = true;
  if (!emitting || detached_) return;
  const glm::vec3 p = transform()->position() + glm::vec3(0.0f, yOffset, 0.0f);
  // Before anything is laid the distance is set just past maxSegment, so it reads as a jump.
  const float d = hasLaid_ ? glm::length(p - lastLaid_) : maxSegment + 1.0f;
  if (d < minVertexDistance) return;
  // With minVertexDistance 0.2 and maxSegment 2, a move of 0.1 lays nothing, 1 extends the strip
  // and 3 leaves a gap and starts a new one.
  Lay(p, points_.empty() || d > maxSegment);
}

const Mesh& SkidTrail::RibbonMesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>(MeshData(), true);
  if (!meshDirty_) return *mesh_;
  meshDirty_ = false;
  MeshData d;
  const float half = width * 0.5f;
  float v = 0.0f;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Point& p = points_[i];
    if (p.startsStrip) v = 0.0f;
    else v += glm::length(p.position - points_[i - 1].position) / std::max(width, 1e-3f);
    glm::vec4 c(1.0f);
    // Opaque for the first 70% of the lifetime, then a linear fade: with lifetime 10, alpha is 1
    // up to age 7 and 0.5 at 8.5.
    if (lifetime > 0.0f) c.a = std::clamp((lifetime - (clock_ - p.time)) / (lifetime * 0.3f), 0.0f, 1.0f);
    const uint32_t l = d.AddVertex(p.position - p.right * half, {0, 1, 0}, {0.0f, v}, c);
    const uint32_t r = d.AddVertex(p.position + p.right * half, {0, 1, 0}, {1.0f, v}, c);
    // Each point adds exactly two vertices, so l - 2 and r - 2 are the previous point's pair.
    if (!p.startsStrip) d.AddQuad(l - 2, l, r, r - 2);
  }
  mesh_->SetData(std::move(d));
  return *mesh_;
}

Material* SkidTrail::material() {
  if (!material_) {
    material_ = std::make_shared<Material>("Unlit");
    material_->blend = additive_ ? BlendMode::Additive : BlendMode::Alpha;
    material_->cull = CullMode::Off;
    material_->depthWrite = false;
    material_->SetMainTexture(RenderAssets::LoadTexture("Textures/SkidMark"));
  }
  // Set on every call, so a later change of the color field still reaches the material.
  material_->SetColor(color);
  return material_.get();
}

void SkidTrail::Load(const nlohmann::json& e, PrefabContext& ctx) {
  ctx.Read(e, "width", width);
  ctx.Read(e, "lifetime", lifetime);
  ctx.Read(e, "minVertexDistance", minVertexDistance);
  ctx.Read(e, "maxSegment", maxSegment);
  ctx.Read(e, "yOffset", yOffset);
  json::ReadColor(ctx, e, "color", color);
  ctx.Read(e, "emitting", emitting);
  ctx.Read(e, "stopOnDetach", stopOnDetach);
  ctx.Read(e, "maxPoints", maxPoints);
  std::string blend, tex, mat;
  // Must be read before material() below, which uses additive_ only when it creates the default
  // material.
  if (ctx.Read(e, "blend", blend)) additive_ = blend == "additive";
  if (ctx.Read(e, "material", mat)) {
    if (auto m = RenderAssets::LoadMaterial(mat)) material_ = m->Clone();
    else ctx.Error("no material \"" + mat + "\" in " + RenderAssets::Root() + "/Materials");
  } else {
    material();
    if (ctx.Read(e, "texture", tex)) {
      if (auto t = RenderAssets::LoadTexture(tex)) material_->SetMainTexture(t);
      else ctx.Error("no texture \"" + tex + "\"");
    }
  }
  json::ReadEnabled(ctx, e, *this);
}

}  // namespace engine
