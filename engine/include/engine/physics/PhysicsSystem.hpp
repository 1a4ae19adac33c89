#pragma once
// The physics turn of the frame loop: one collision world for the loaded scenes (the active one
// and the objects kept across loads, which must meet each other). Each fixed step it pushes the
// poses of colliders whose object moved, detects, and then delivers trigger enters, stays,
// exits and collision enters to the components involved.
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/CollisionWorld.hpp"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsSystem : public EngineSystem {
 public:
  // Joins the engine's frame loop on first use.
  static PhysicsSystem& Get();
  static bool Alive();  // false once destroyed at exit

  void FixedStep(float dt) override;

  // Pushes the poses of colliders whose object moved since the last push (ray casts do this
  // first; the transforms report their moves, nothing is walked). Changes of size,
  // centre, trigger flag or rigidbody are pushed by the next physics step.
  void SyncTransforms();
  CollisionWorld& World() { return world_; }
  // The live collider with this world id, or nullptr.
  Collider* FindCollider(ColliderId id) const;
  // Rigidbody on the object or its nearest ancestor; nullptr for a static collider.
  Rigidbody* FindRigidbody(const GameObject* object) const;

  ~PhysicsSystem() override;

 private:
  friend class Collider;
  friend class Rigidbody;
  PhysicsSystem();

  void Enable(Collider* c);
  void Disable(Collider* c);
  void Forget(Collider* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  struct Entry {
    Collider* collider;
    const Transform* transform;
    Matrix4 synced;  // world matrix last pushed
    // Whether a rigidbody holds the collider is looked at again only when the rigidbodies, the
    // collider's parent or its pose changed (a re-parenting nearly always changes the pose).
    const Transform* parent;
    unsigned bodiesSeen;
    bool moved;
  };
  void RemoveEntry(Collider* c);
  void SyncPose(Entry& e);
  void SyncSettings(Entry& e);
  void Dispatch();
  // Calls `fn` on each live, active, enabled component of the collider's object and of its
  // rigidbody's object.
  template <class Fn>
  void SendTo(Collider* self, const char* event, Fn fn);

  CollisionWorld world_;
  ColliderId nextId_ = 1;
  std::unordered_map<ColliderId, Ref<Collider>> byId_;
  std::vector<Entry> enabled_;           // in the world now; packed, as every step walks it
  std::vector<GameObject*> bodies_;      // objects carrying an enabled Rigidbody
  unsigned bodiesGeneration_ = 0;        // bumped when bodies_ changes
  std::vector<Ref<Component>> scratch_;  // receivers of one callback
  std::vector<Ref<GameObject>> moved_;   // objects with colliders whose pose may have changed
};

}  // namespace engine
