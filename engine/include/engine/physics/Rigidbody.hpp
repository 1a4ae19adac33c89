#pragma once
// Marks an object (and the colliders below it) as a moving body. Nothing is simulated: the body
// goes where its transform is put, and its colliders' overlaps and contacts are reported.
#include "engine/core/Component.hpp"

namespace engine {

class Rigidbody : public Component {
  SKID_COMPONENT(Rigidbody)
 public:
  bool isKinematic = true;  // always moved by hand here; kept for prefab values
  bool useGravity = false;  // no gravity is applied; kept for prefab values

  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
