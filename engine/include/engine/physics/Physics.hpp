#pragma once
// What game code sees of physics: ray casts against the colliders of the loaded scenes, and the
// values passed to collision callbacks.
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/CollisionWorld.hpp"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
  Vector3 GetPoint(float distance) const { return origin + math::Normalize(direction) * distance; }
};

struct RaycastHit {
  Ref<Collider> collider;  // empty once the collider is destroyed
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Transform* transform() const;  // of the hit collider's object, or nullptr
};

// Passed to OnCollisionEnter; valid during the call.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // On the other collider's surface; normals point from it toward the receiving object.
  std::vector<ContactPoint> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Nearest solid collider along the ray within maxDistance; triggers are passed through, as is
  // a box the ray starts in. Colliders are where their objects are now.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
};

// Adds BoxCollider, MeshCollider and Rigidbody to the prefab component factory.
void RegisterPhysicsComponents();

}  // namespace engine
