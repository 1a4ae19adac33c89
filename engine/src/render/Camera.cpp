/*
 * Keeps a camera listed with the render system while it is enabled, and turns its transform and
 * lens settings into the matrices a frame is drawn with. BuildView derives everything from the
 * current transform on each call and stores nothing; WorldToScreenPoint goes through it, so
 * projected points agree with the drawn picture. Load overwrites the same fields from prefab JSON.
 */
#include "engine/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

Camera::Camera(const Camera& other) = default;
// Removes itself here as well, so the render system keeps no pointer to a destroyed camera.
Camera::~Camera() { RenderSystem::Get().Remove(this); }

void Camera::OnEnable() { RenderSystem::Get().Add(this); }
void Camera::OnDisable() { RenderSystem::Get().Remove(this); }

Camera* Camera::main() {
  Camera* found = nullptr;
  GameObject* obj = GameObject::FindWithTag("MainCamera");
  if (obj) found = obj->GetComponent<Camera>();
  return found && found->isActiveAndEnabled() ? found : nullptr;
}

CameraView Camera::BuildView(int width, int height) const {
  const Transform* t = transform();
  const glm::vec3 eye = t->position();
  const glm::quat q = t->rotation();
  // rect.z and rect.w are fractions of the target: 800 x 600 with a half-width rect gives 400 /
  // 600 = 0.67. The max avoids dividing by zero.
  const float aspect = (width * rect.z) / std::max(1.0f, height * rect.w);
  CameraView v;
  v.position = eye;
  v.view = glm::lookAtLH(eye, eye + math::Forward(q), math::Up(q));
  v.projection = glm::perspectiveLH(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
  v.clear = clearFlags;
  v.clearColor = backgroundColor;
  v.viewport = rect;
  return v;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
  const CameraView v = BuildView(width, height);
  const glm::vec4 c = v.projection * v.view * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(c) / c.w;
  const float x = (rect.x + rect.z * (ndc.x * 0.5f + 0.5f)) * width;
  // Clip space points up and screen rows run down: with a full rect, ndc.y = 1 gives row 0.
  const float y = (1.0f - (rect.y + rect.w * (ndc.y * 0.5f + 0.5f))) * height;
  return {x, y, c.w};
}

void Camera::Load(const nlohmann::json& e, PrefabContext& ctx) {
  ctx.Read(e, "fieldOfView", fieldOfView);
  ctx.Read(e, "near", nearClipPlane);
  ctx.Read(e, "far", farClipPlane);
  json::ReadColor(ctx, e, "clearColor", backgroundColor);
  std::string flags;
  if (ctx.Read(e, "clearFlags", flags)) {
    if (flags == "color") clearFlags = ClearColor | ClearDepth;
    else if (flags == "depth") clearFlags = ClearDepth;
    else if (flags == "none") clearFlags = ClearNone;
    else ctx.Error("clearFlags must be \"color\", \"depth\" or \"none\", not \"" + flags + "\"");
  }
  ctx.Read(e, "depth", depth);
  ctx.Read(e, "overUI", overUI);
  int mask = 0;
  // Read as signed, so -1 selects all 32 bits.
  if (ctx.Read(e, "cullingMask", mask)) cullingMask = static_cast<uint32_t>(mask);
  std::vector<float> r;
  if (ctx.Read(e, "rect", r)) {
    if (r.size() == 4) rect = {r[0], r[1], r[2], r[3]};
    else ctx.Error("rect needs [x, y, w, h]");
  }
  json::ReadEnabled(ctx, e, *this);
}

}  // namespace engine
