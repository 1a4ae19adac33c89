/*
 * Turns collider components into shapes in the collision world and reads their settings from
 * prefab JSON. Enabling and disabling go through PhysicsSystem, which calls AddTo at a collider's
 * first enable and SyncShape on later fixed steps while it stays enabled. Editing a box's fields
 * therefore takes effect at the next step, without a setter. The subclasses read their own fields
 * before the shared ones in Collider::Load.
 */
#include "engine/physics/Collider.hpp"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

// The id, slot and registered state are left at their initial values instead of being copied, so
// the source's registration is not claimed twice.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // Get would hand back an already destroyed static once the system is gone at exit, so Alive has
  // to be asked first.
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
  // Bytewise, so 0.0 against -0.0 counts as a change, which costs just one extra SetBox.
  if (std::memcmp(&center, &syncedCenter_, sizeof(Vector3)) == 0 &&
      std::memcmp(&size, &syncedSize_, sizeof(Vector3)) == 0) {
    return;
  }
  syncedCenter_ = center;
  syncedSize_ = size;
  world.SetBox(id, center, size);
}

void MeshCollider::Load(const nlohmann::json& entry, PrefabContext& context) {
  // Read straight from the JSON arrays: a road surface has hundreds of numbers and every piece
  // laid reads them again.
  auto numbersAt = [&](const char* key) -> const nlohmann::json* {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return nullptr;
    bool numbers = it->is_array();
    // An empty list passes, so an empty "vertices" clears the vertices.
    if (numbers)
      for (const auto& v : *it) numbers = numbers && v.is_number();
    if (!numbers) {
      context.Error(std::string("field \"") + key + "\" must be a list of numbers, got " + it->dump());
      return nullptr;
    }
    return &*it;
  };
  if (const nlohmann::json* flat = numbersAt("vertices")) {
    // Seven numbers, for instance, leave the vertices as they were.
    if (flat->size() % 3 != 0) {
      context.Error("\"vertices\" needs three numbers per vertex; ignored");
    } else {
      vertices.clear();
      vertices.reserve(flat->size() / 3);
      for (size_t i = 0; i < flat->size(); i += 3)
        vertices.emplace_back((*flat)[i].get<float>(), (*flat)[i + 1].get<float>(), (*flat)[i + 2].get<float>());
    }
  }
  if (const nlohmann::json* indices = numbersAt("triangles")) {
    triangles.clear();
    triangles.reserve(indices->size());
    for (const auto& v : *indices) {
      if (v.is_number_unsigned()) {
        triangles.push_back(v.get<std::uint32_t>());
        continue;
      }
      const double f = v.get<double>();
      // A float such as 2.0 passes as index 2, while -1 or 2.5 empties the whole list.
      if (f < 0.0 || f != std::floor(f)) {
        context.Error("\"triangles\" holds vertex indices (whole numbers from 0); ignored");
        triangles.clear();
        break;
      }
      triangles.push_back(static_cast<std::uint32_t>(f));
    }
  }
  Collider::Load(entry, context);
}

// The dynamic flag goes unused, since MeshDesc is not given it and SetDynamic skips meshes too.
bool MeshCollider::AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose, bool) {
  MeshDesc d;
  d.vertices = vertices;
  d.indices = triangles;
  d.isTrigger = isTrigger;
  return world.AddMesh(id, d, pose);
}

}  // namespace engine
