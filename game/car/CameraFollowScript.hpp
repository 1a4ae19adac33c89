#pragma once
// The chase camera: a fixed distance behind the car, height and yaw eased toward the car's.
#include "engine/core/Core.hpp"

class CameraFollowScript : public engine::Component, public engine::SingleInstance<CameraFollowScript> {
  SKID_COMPONENT(CameraFollowScript)
 public:
  engine::Ref<engine::GameObject> target;  // found by tag "Player" when missing
  float distance = 1.46f;
  float height = 4.14f;
  float heightDamping = 2.0f;    // per second
  float rotationDamping = 3.0f;  // per second
  bool includeRotationFollow = false;

  void ChangeCameraView();
  void ResetCameraView() {}  // the lower view stays once the first run has begun

  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;
  void Awake() override;
  void LateUpdate() override;
};
