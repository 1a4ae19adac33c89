#pragma once
// Colliders of scene objects. A collider follows its object's world pose; one with a Rigidbody on
// its object or an ancestor is a moving body whose overlaps are reported. Trigger reports and
// contacts reach the components of the collider's object and of its rigidbody's object.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/CollisionWorld.hpp"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);  // a copy is a new collider, not yet in the world
  ~Collider() override;

  bool isTrigger = false;  // reports enter/stay/exit instead of contacts; ray casts pass through

  // The Rigidbody on this object or the nearest ancestor, or nullptr (a static collider).
  Rigidbody* attachedRigidbody() const;

  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsSystem;
  // The world shape for the current fields; called when the collider joins the world.
  virtual bool AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose,
                     bool dynamic) = 0;
  // Pushes field changes (size, centre) made since the last step; called every step.
  virtual void SyncShape(CollisionWorld& world, ColliderId id) {}

 private:
  ColliderId id_ = 0;          // 0: never in the world
  bool registered_ = false;
  int slot_ = -1;               // place in the system's list of enabled colliders
  bool syncedTrigger_ = false;
  bool syncedDynamic_ = false;
};

class BoxCollider : public Collider {
  SKID_COMPONENT(BoxCollider)
 public:
  Vector3 center{0.0f};  // in the object's frame
  Vector3 size{1.0f};    // edge lengths in the object's frame, before its scale

  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 protected:
  bool AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose, bool dynamic) override;
  void SyncShape(CollisionWorld& world, ColliderId id) override;

 private:
  Vector3 syncedCenter_{0.0f};
  Vector3 syncedSize_{1.0f};
};

// A static triangle surface (roads). Set the triangles before the object is enabled; later changes
// need a disable and enable.
class MeshCollider : public Collider {
  SKID_COMPONENT(MeshCollider)
 public:
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> triangles;  // three vertex indices per triangle

  // Prefab keys: "vertices": [x, y, z, x, y, z, ...], "triangles": [i, j, k, ...].
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 protected:
  bool AddTo(CollisionWorld& world, ColliderId id, const ColliderPose& pose, bool dynamic) override;
};

}  // namespace engine
