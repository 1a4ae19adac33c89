#pragma once
// A collision-only world: boxes (and static triangle meshes for road surfaces) that the game
// places by hand, overlap and contact reports, and ray casts. Nothing is simulated; bodies move
// only when told to. It knows nothing of scene objects, so it can be tested and measured alone;
// the scene binding feeds it poses and turns its events into component callbacks.
//
// World frame: left-handed, x right, y up, z forward. Rotations are glm quaternions.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Chosen by the caller; 0 is allowed. An id names one collider for as long as it is in the world.
using ColliderId = std::uint32_t;

// Where a collider's owner stands. The box's centre offset and size are in the owner's frame,
// so both are scaled (and the offset rotated) with it.
struct ColliderPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z
  glm::vec3 scale{1.0f};                       // sign is ignored for extents
};

struct BoxDesc {
  glm::vec3 center{0.0f};  // offset of the box centre in the owner's frame, before scale
  glm::vec3 size{1.0f};    // full edge lengths in the owner's frame, before scale
  bool isTrigger = false;  // reports enter/stay/exit instead of contacts; rays pass through
  bool enabled = true;     // a disabled collider is out of the world but keeps its settings
  bool dynamic = false;    // a kinematic body (the car): only pairs with a dynamic body are tested
};

// A triangle mesh in the owner's frame (scaled with it). Always static: meshes are road surfaces.
struct MeshDesc {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  bool isTrigger = false;
  bool enabled = true;
};

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position on the surface of `other`
  glm::vec3 normal{0.0f};  // unit, out of `other` toward `body`
  float separation = 0.0f; // <= 0: penetration depth as a negative distance
};

enum class PhysicsEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// `body` is the dynamic collider of the pair (the lower id when both are dynamic), `other` the
// collider it met. Trigger events come from pairs where either side is a trigger.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::TriggerStay;
  ColliderId body = 0;
  ColliderId other = 0;
  std::vector<ContactPoint> contacts;  // CollisionEnter only
};

struct RayHit {
  ColliderId id = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the ray's origin
  float distance = 0.0f;
};

// Counters of the last Step, for tests and benchmarks.
struct CollisionWorldStats {
  int colliders = 0;      // known to the world, enabled or not
  int inWorld = 0;        // enabled ones, present in the broad phase
  int synced = 0;         // moved colliders pushed for the last Step (by it or by rays before it)
  int pairs = 0;          // broad-phase pairs after the last detection
  int manifolds = 0;      // narrow-phase contact manifolds after the last detection
};

class CollisionWorld {
 public:
  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // False (and a warning) when the id is already taken or the mesh is empty or malformed.
  bool AddBox(ColliderId id, const BoxDesc& box, const ColliderPose& pose);
  bool AddMesh(ColliderId id, const MeshDesc& mesh, const ColliderPose& pose);
  // Ends the collider's overlaps: their exits come with the next Step. False if unknown.
  bool Remove(ColliderId id);
  bool Contains(ColliderId id) const;

  // Setters ignore unknown ids. A new pose is pushed to the broad phase at the next Step or
  // Raycast, and only colliders that were given one are pushed.
  void SetTransform(ColliderId id, const ColliderPose& pose);
  void SetBox(ColliderId id, const glm::vec3& center, const glm::vec3& size);
  // Disabling ends the collider's overlaps like Remove; enabling again starts them afresh.
  void SetEnabled(ColliderId id, bool enabled);
  void SetTrigger(ColliderId id, bool isTrigger);
  void SetDynamic(ColliderId id, bool dynamic);  // boxes only

  // Syncs moved colliders, runs the broad and narrow phase, then fills Events(): every trigger
  // enter, then every trigger stay (a new overlap has both in this step), then every exit, then
  // every new solid contact. Within each group events are ordered by (body, other). An overlap
  // that was ended by Remove/SetEnabled(false) and is found again in this same step was never
  // seen to end, so it gives neither exit nor enter.
  void Step();
  const std::vector<PhysicsEvent>& Events() const;

  // Nearest non-trigger collider along the ray, within maxDistance (infinity allowed). Poses set
  // since the last Step are pushed first. A ray that starts inside a box does not hit that box.
  // Empty for a zero direction or a non-positive distance.
  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance) const;

  CollisionWorldStats Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
