#include "engine/physics/Collider.hpp"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  if (registered_ && PhysicsSystem::Alive()) PhysicsSystem::Get().Forget(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? PhysicsSystem::Get().FindRigidbody(gameObject()) : nullptr;
}

void Collider::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "isTrigger", isTrigger);
  bool on = enabled();
  if (context.Read(entry, "enabled", on)) SetEnabled(on);
}

void Collider::OnEnable() { PhysicsSystem::Get().Enable(this); }

void Collider::OnDisable() { PhysicsSystem::Get().Disable(this); }

void BoxCollider::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "center", center);
  context.Read(entry, "size", size);
  Collider::Load(entry, context);
}

bool BoxCollider::AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose,
                        bool dynamic) {
  BoxDesc d;
  d.center = center;
  d.size = size;
  d.isTrigger = isTrigger;
  d.dynamic = dynamic;
  syncedCenter_ = center;
  syncedSize_ = size;
  return world.AddBox(id, d, pose);
}

void BoxCollider::SyncShape(CollisionWorld& world, ColliderId id) {
  if (std::memcmp(&center, &syncedCenter_, sizeof(Vector3)) == 0 &&
      std::memcmp(&size, &syncedSize_, sizeof(Vector3)) == 0) {
    return;
  }
  syncedCenter_ = center;
  syncedSize_ = size;
  world.SetBox(id, center, size);
}

void MeshCollider::Load(const nlohmann::json& entry, PrefabContext& context) {
  std::vector<float> flat;
  if (context.Read(entry, "vertices", flat)) {
    if (flat.size() % 3 != 0) {
      context.Error("\"vertices\" needs three numbers per vertex; ignored");
    } else {
      vertices.clear();
      for (size_t i = 0; i < flat.size(); i += 3) vertices.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
    }
  }
  std::vector<float> indices;
  if (context.Read(entry, "triangles", indices)) {
    triangles.clear();
    for (float f : indices) {
      if (f < 0.0f || f != std::floor(f)) {
        context.Error("\"triangles\" holds vertex indices (whole numbers from 0); ignored");
        triangles.clear();
        break;
      }
      triangles.push_back(static_cast<std::uint32_t>(f));
    }
  }
  Collider::Load(entry, context);
}

bool MeshCollider::AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose, bool) {
  MeshDesc d;
  d.vertices = vertices;
  d.indices = triangles;
  d.isTrigger = isTrigger;
  return world.AddMesh(id, d, pose);
}

}  // namespace engine
