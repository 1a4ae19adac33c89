/*
 * Keeps a body's place in the physics system tied to its enabled state, registering it on enable
 * and removing it on disable, and reads its two flags from prefab JSON.
 */
#include "engine/physics/Rigidbody.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {

void Rigidbody::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "isKinematic", isKinematic);
  context.Read(entry, "useGravity", useGravity);
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().AddRigidbody(this); }

void Rigidbody::OnDisable() { PhysicsSystem::Get().RemoveRigidbody(this); }

}  // namespace engine
