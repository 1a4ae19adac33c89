/*
 * Places the camera behind and above the target in LateUpdate, easing yaw and height while the
 * horizontal distance is set exactly. With no target it searches by tag and leaves the following
 * to a later frame.
 */
#include "car/CameraFollowScript.hpp"

using namespace engine;

namespace {
}

void CameraFollowScript::Load(const nlohmann::json& entry, PrefabContext& context) {
  GameObject* t = nullptr;
  if (context.ReadObject(entry, "target", t)) target = t;
  context.Read(entry, "distance", distance);
  context.Read(entry, "height", height);
  context.Read(entry, "heightDamping", heightDamping);
  context.Read(entry, "rotationDamping", rotationDamping);
  context.Read(entry, "includeRotationFollow", includeRotationFollow);
}

void CameraFollowScript::Awake() { PublishInstance(); }
void CameraFollowScript::ChangeCameraView() {
  distance = 1.46f;
  height = 3.18f;
}

// Runs after the car has moved in this frame's physics steps and updates, so the view never lags
// a frame behind the car.
void CameraFollowScript::LateUpdate() {
  GameObject* t = target.Get();
  if (!t) {
    target = GameObject::FindWithTag("Player");
    return;
  }
  Transform* self = transform();
  const Vector3 tp = t->transform()->position();
  const float wantedYaw = math::Yaw(t->transform()->rotation());
  const float wantedHeight = tp.y + height;
  const float dt = Time::deltaTime;
  // LerpAngle turns the short way, so 350 to 10 degrees passes through 0. At damping 3 and dt
  // 0.02, 6 percent of the gap closes in a frame.
  const float yaw = math::LerpAngle(math::Yaw(self->rotation()), wantedYaw, rotationDamping * dt);
  const float newHeight = math::Lerp(self->position().y, wantedHeight, heightDamping * dt);
  const Vector3 back = includeRotationFollow ? math::AngleAxis(yaw, math::kUp) * math::kForward : math::kForward;
  Vector3 p = tp - back * distance;
  // The offset is level, so the height comes from the eased value alone.
  p.y = newHeight;
  self->SetPosition(p);
  // Aimed last, because the direction depends on the new position.
  self->LookAt(tp);
}
