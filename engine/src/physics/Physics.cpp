/*
 * Casts rays for game code, translating the collision world's ids back into Collider components,
 * and registers the physics component types with the registry.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Prefab.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c ? c->transform() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance) {
  PhysicsSystem& system = PhysicsSystem::Get();
  // Transforms moved since the last step are pushed first, so the ray meets colliders where they
  // are now.
  system.SyncTransforms();
  std::optional<RayHit> h = system.World().Raycast(origin, direction, maxDistance);
  if (!h) return false;
  Collider* c = system.FindCollider(h->id);
  // hit is written only past this point, so a miss leaves the caller's value untouched.
  if (!c) return false;
  hit.collider = c;
  hit.point = h->point;
  hit.normal = h->normal;
  hit.distance = h->distance;
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance);
}

void RegisterPhysicsComponents() {
  ComponentRegistry& r = ComponentRegistry::Get();
  if (!r.BeginGroup("engine/physics")) return;
  r.Register<BoxCollider>();
  r.Register<MeshCollider>();
  r.Register<Rigidbody>();
}

}  // namespace engine
