#include "engine/physics/CollisionWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.hpp"

namespace engine {

namespace {

// Broad-phase groups. Statics never pair with statics, so 300 track boxes cost nothing until
// the car comes near; triggers are out of the ray's mask.
constexpr int kStaticSolid = 1 << 0;
constexpr int kStaticTrigger = 1 << 1;
constexpr int kDynamicSolid = 1 << 2;
constexpr int kDynamicTrigger = 1 << 3;
constexpr int kRay = 1 << 4;
constexpr int kAnyDynamic = kDynamicSolid | kDynamicTrigger;

constexpr float kLongestRay = 1e5f;    // "no limit" is far beyond any track
constexpr float kMinHalfExtent = 1e-4f;  // a flat box still needs some volume for Bullet

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }  // bt order: x, y, z, w

std::uint64_t PairKey(ColliderId body, ColliderId other) {
  return (std::uint64_t{body} << 32) | other;
}

// A triangle surface built once for every collider with the same triangles at the same scale:
// the pieces of one kind share it, so laying a track does not rebuild the same BVH over and
// over. Bullet lets static objects share a shape.
struct SharedMesh {
  std::size_t hash = 0;
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 scale{1.0f};
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

std::size_t HashBytes(const void* data, std::size_t size, std::size_t seed) {
  std::size_t h = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
  return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::size_t MeshHash(const std::vector<glm::vec3>& v, const std::vector<std::uint32_t>& i, const glm::vec3& scale) {
  std::size_t h = HashBytes(v.data(), v.size() * sizeof(glm::vec3), 0);
  h = HashBytes(i.data(), i.size() * sizeof(std::uint32_t), h);
  return HashBytes(&scale, sizeof scale, h);
}

bool SameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

struct Collider {
  ColliderId id = 0;
  bool isMesh = false;
  BoxDesc desc;  // for meshes only isTrigger and enabled are used
  ColliderPose pose;
  glm::vec3 halfExtents{0.0f};  // of the built box shape, world units
  glm::vec3 meshScale{1.0f};    // scale baked into the built mesh
  std::vector<glm::vec3> meshVertices;
  std::vector<std::uint32_t> meshIndices;
  std::shared_ptr<SharedMesh> mesh;          // meshes
  std::unique_ptr<btCollisionShape> shape;  // boxes
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool dirty = false;

  int Group() const {
    if (desc.dynamic) return desc.isTrigger ? kDynamicTrigger : kDynamicSolid;
    return desc.isTrigger ? kStaticTrigger : kStaticSolid;
  }
  int Mask() const {
    int mask = desc.dynamic ? (kStaticSolid | kStaticTrigger | kAnyDynamic) : kAnyDynamic;
    if (!desc.isTrigger) mask |= kRay;
    return mask;
  }
  glm::vec3 WantedHalfExtents() const {
    return glm::max(glm::abs(pose.scale * desc.size) * 0.5f, glm::vec3(kMinHalfExtent));
  }
  glm::vec3 WorldCenter() const {
    if (isMesh) return pose.position;
    return pose.position + pose.rotation * (pose.scale * desc.center);
  }
  btTransform WorldTransform() const {
    return btTransform(ToBt(glm::normalize(pose.rotation)), ToBt(WorldCenter()));
  }
  bool BoxContains(const glm::vec3& p) const {
    if (isMesh) return false;
    glm::vec3 local = glm::inverse(glm::normalize(pose.rotation)) * (p - WorldCenter());
    return std::abs(local.x) < halfExtents.x && std::abs(local.y) < halfExtents.y &&
           std::abs(local.z) < halfExtents.z;
  }
};

// One pair found touching in a step. `manifold` is only valid during that step.
struct Overlap {
  std::uint64_t key = 0;
  ColliderId body = 0;
  ColliderId other = 0;
  bool trigger = false;
  const btPersistentManifold* manifold = nullptr;
  bool bodyIsA = true;
};

bool ByKey(const Overlap& a, const Overlap& b) { return a.key < b.key; }

bool HasKey(const std::vector<Overlap>& sorted, std::uint64_t key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                             [](const Overlap& o, std::uint64_t k) { return o.key < k; });
  return it != sorted.end() && it->key == key;
}

// Closest hit that ignores a box the ray starts in, as a probe from inside the car must find
// the road below and not the car. Such a box is left out before Bullet casts against it: every
// probe starts in the car, and a cast from inside a box is the dearest test a ray makes.
struct ClosestOutsideCallback : btCollisionWorld::ClosestRayResultCallback {
  ClosestOutsideCallback(const btVector3& from, const btVector3& to, const glm::vec3& origin)
      : ClosestRayResultCallback(from, to), origin(origin) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* c = static_cast<const Collider*>(object->getUserPointer());
    return c == nullptr || !c->BoxContains(origin);
  }
  glm::vec3 origin;
};

}  // namespace

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, most of
// the physics memory); a track has a few dozen touching pairs at a time, and the pools fall back
// to the heap when full.
namespace {
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

struct CollisionWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  std::unordered_map<ColliderId, std::unique_ptr<Collider>> colliders;
  // By MeshHash. Kept when their last collider goes: the next level lays the same pieces again.
  std::unordered_multimap<std::size_t, std::shared_ptr<SharedMesh>> meshes;
  static constexpr std::size_t kIdleMeshesKept = 64;
  std::vector<Collider*> dirty;
  std::vector<Overlap> found;     // this step, sorted, may repeat a key (one per manifold)
  std::vector<Overlap> current;   // this step, one per key
  std::vector<Overlap> previous;  // last step, one per key
  std::vector<Overlap> ended;     // cut short by Remove / disable since the last step
  std::vector<Overlap> exits;
  std::vector<PhysicsEvent> events;
  int synced = 0;           // pushed for the last Step, rays before it included
  int syncedSinceStep = 0;

  ~Impl() {
    for (auto& [id, c] : colliders) {
      if (c->inWorld) world.removeCollisionObject(c->object.get());
    }
  }

  Collider* Find(ColliderId id) const {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second.get();
  }

  void MarkDirty(Collider& c) {
    if (!c.dirty) {
      c.dirty = true;
      dirty.push_back(&c);
    }
  }

  void ApplyFlags(Collider& c) {
    int flags = c.desc.dynamic ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
    if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
  }

  void AddToWorld(Collider& c) {
    if (c.inWorld || !c.desc.enabled) return;
    ApplyFlags(c);
    c.object->setWorldTransform(c.WorldTransform());
    world.addCollisionObject(c.object.get(), c.Group(), c.Mask());
    c.inWorld = true;
  }

  void RemoveFromWorld(Collider& c) {
    if (!c.inWorld) return;
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }

  // Builds the shape for the collider's current size and scale. Bullet caches per-pair state
  // on the shape, so a collider in the world is taken out while its shape is swapped.
  void BuildShape(Collider& c) {
    bool wasIn = c.inWorld;
    RemoveFromWorld(c);
    if (c.isMesh) {
      c.mesh = MeshShape(c.meshVertices, c.meshIndices, c.pose.scale);
      c.meshScale = c.pose.scale;
      c.object->setCollisionShape(c.mesh->shape.get());
    } else {
      c.halfExtents = c.WantedHalfExtents();
      c.shape = std::make_unique<btBoxShape>(ToBt(c.halfExtents));
      c.object->setCollisionShape(c.shape.get());
    }
    if (wasIn) AddToWorld(c);
  }

  // The shared surface for these triangles at this scale, built on first use.
  std::shared_ptr<SharedMesh> MeshShape(const std::vector<glm::vec3>& v, const std::vector<std::uint32_t>& idx,
                                        const glm::vec3& scale) {
    const std::size_t h = MeshHash(v, idx, scale);
    auto range = meshes.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      const std::shared_ptr<SharedMesh>& m = it->second;
      if (m->scale == scale && m->vertices.size() == v.size() && m->indices.size() == idx.size() &&
          SameBytes(m->vertices.data(), v.data(), v.size() * sizeof(glm::vec3)) &&
          SameBytes(m->indices.data(), idx.data(), idx.size() * sizeof(std::uint32_t)))
        return m;
    }
    if (meshes.size() >= kIdleMeshesKept) {
      // Forget the surfaces no collider uses any more (one-off meshes must not pile up).
      for (auto it = meshes.begin(); it != meshes.end();) it = it->second.use_count() == 1 ? meshes.erase(it) : std::next(it);
    }
    auto m = std::make_shared<SharedMesh>();
    m->hash = h;
    m->vertices = v;
    m->indices = idx;
    m->scale = scale;
    m->triangles = std::make_unique<btTriangleMesh>(true, false);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      m->triangles->addTriangle(ToBt(v[idx[i]] * scale), ToBt(v[idx[i + 1]] * scale), ToBt(v[idx[i + 2]] * scale));
    }
    m->shape = std::make_unique<btBvhTriangleMeshShape>(m->triangles.get(), true);
    meshes.emplace(h, m);
    return m;
  }

  bool ShapeOutdated(const Collider& c) const {
    if (c.isMesh) return c.meshScale != c.pose.scale;
    return glm::any(glm::greaterThan(glm::abs(c.WantedHalfExtents() - c.halfExtents),
                                     glm::vec3(1e-6f)));
  }

  bool Insert(std::unique_ptr<Collider> c) {
    if (colliders.count(c->id) != 0) {
      Debug::LogWarning("CollisionWorld: collider id " + std::to_string(c->id) +
                        " is already in use; remove it first or pick a fresh id");
      return false;
    }
    c->object = std::make_unique<btCollisionObject>();
    c->object->setUserPointer(c.get());
    BuildShape(*c);
    AddToWorld(*c);
    colliders.emplace(c->id, std::move(c));
    return true;
  }

  // The collider leaves (or changes kind): trigger overlaps end with an exit at the next step,
  // contacts end silently, and anything found again later starts afresh.
  void EndOverlaps(ColliderId id) {
    std::erase_if(previous, [&](const Overlap& o) {
      if (o.body != id && o.other != id) return false;
      if (o.trigger) ended.push_back(o);
      return true;
    });
  }

  // Pushes the poses given since the last push; Step and Raycast both start with it, so a ray
  // sees a collider where it was last put.
  void Flush() {
    for (Collider* c : dirty) {
      c->dirty = false;
      if (!c->inWorld) continue;
      if (ShapeOutdated(*c)) {
        BuildShape(*c);  // re-adding computes the new bounds
      } else {
        c->object->setWorldTransform(c->WorldTransform());
        world.updateSingleAabb(c->object.get());
      }
      ++syncedSinceStep;
    }
    dirty.clear();
  }

  void Detect() {
    // Fresh contacts every step: a pair touches exactly when this step's narrow phase says so,
    // not because an old point is still within Bullet's breaking distance.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    }
    broadphase.calculateOverlappingPairs(&dispatcher);
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(),
                                         world.getDispatchInfo(), &dispatcher);

    found.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      bool touching = false;
      for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
        touching = m->getContactPoint(p).getDistance() <= 0.0f;
      }
      if (!touching) continue;
      auto* a = static_cast<const Collider*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<const Collider*>(m->getBody1()->getUserPointer());
      bool aIsBody = a->desc.dynamic && (!b->desc.dynamic || a->id < b->id);
      const Collider* body = aIsBody ? a : b;
      const Collider* other = aIsBody ? b : a;
      found.push_back({PairKey(body->id, other->id), body->id, other->id,
                       a->desc.isTrigger || b->desc.isTrigger, m, aIsBody});
    }
    std::stable_sort(found.begin(), found.end(), ByKey);
    current.clear();
    for (const Overlap& o : found) {
      if (current.empty() || current.back().key != o.key) current.push_back(o);
    }
  }

  void Contacts(std::uint64_t key, std::vector<ContactPoint>& out) const {
    auto range = std::equal_range(found.begin(), found.end(), Overlap{key}, ByKey);
    for (auto it = range.first; it != range.second; ++it) {
      const btPersistentManifold* m = it->manifold;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > 0.0f) continue;
        // Bullet's normal points from body 1 toward body 0.
        if (it->bodyIsA) {
          out.push_back({ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB),
                         pt.getDistance()});
        } else {
          out.push_back({ToGlm(pt.getPositionWorldOnA()), -ToGlm(pt.m_normalWorldOnB),
                         pt.getDistance()});
        }
      }
    }
  }

  void BuildEvents() {
    events.clear();
    // An overlap cut short since the last step but found again was never seen to end.
    exits.clear();
    for (const Overlap& e : ended) {
      auto it = std::lower_bound(current.begin(), current.end(), e, ByKey);
      if (it != current.end() && it->key == e.key && it->trigger == e.trigger) {
        previous.push_back(e);
      } else {
        exits.push_back(e);
      }
    }
    ended.clear();
    std::sort(previous.begin(), previous.end(), ByKey);

    for (const Overlap& o : current) {
      if (o.trigger && !HasKey(previous, o.key)) {
        events.push_back({PhysicsEventType::TriggerEnter, o.body, o.other, {}});
      }
    }
    for (const Overlap& o : current) {
      if (o.trigger) events.push_back({PhysicsEventType::TriggerStay, o.body, o.other, {}});
    }
    for (const Overlap& o : previous) {
      if (o.trigger && !HasKey(current, o.key)) exits.push_back(o);
    }
    std::sort(exits.begin(), exits.end(), ByKey);
    for (const Overlap& o : exits) {
      events.push_back({PhysicsEventType::TriggerExit, o.body, o.other, {}});
    }
    for (const Overlap& o : current) {
      if (!o.trigger && !HasKey(previous, o.key)) {
        PhysicsEvent e{PhysicsEventType::CollisionEnter, o.body, o.other, {}};
        Contacts(o.key, e.contacts);
        events.push_back(std::move(e));
      }
    }
    previous.swap(current);
    for (Overlap& o : previous) o.manifold = nullptr;
  }
};

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;

bool CollisionWorld::AddBox(ColliderId id, const BoxDesc& box, const ColliderPose& pose) {
  auto c = std::make_unique<Collider>();
  c->id = id;
  c->desc = box;
  c->pose = pose;
  return impl_->Insert(std::move(c));
}

bool CollisionWorld::AddMesh(ColliderId id, const MeshDesc& mesh, const ColliderPose& pose) {
  bool indicesOk = !mesh.indices.empty() && mesh.indices.size() % 3 == 0 &&
                   std::all_of(mesh.indices.begin(), mesh.indices.end(),
                               [&](std::uint32_t i) { return i < mesh.vertices.size(); });
  if (!indicesOk) {
    Debug::LogWarning("CollisionWorld: mesh collider " + std::to_string(id) +
                      " needs three in-range vertex indices per triangle; it is not added");
    return false;
  }
  auto c = std::make_unique<Collider>();
  c->id = id;
  c->isMesh = true;
  c->desc.isTrigger = mesh.isTrigger;
  c->desc.enabled = mesh.enabled;
  c->pose = pose;
  c->meshVertices = mesh.vertices;
  c->meshIndices = mesh.indices;
  return impl_->Insert(std::move(c));
}

bool CollisionWorld::Remove(ColliderId id) {
  auto it = impl_->colliders.find(id);
  if (it == impl_->colliders.end()) return false;
  Collider* c = it->second.get();
  impl_->EndOverlaps(id);
  impl_->RemoveFromWorld(*c);
  if (c->dirty) std::erase(impl_->dirty, c);
  impl_->colliders.erase(it);
  return true;
}

bool CollisionWorld::Contains(ColliderId id) const { return impl_->Find(id) != nullptr; }

void CollisionWorld::SetTransform(ColliderId id, const ColliderPose& pose) {
  if (Collider* c = impl_->Find(id)) {
    c->pose = pose;
    impl_->MarkDirty(*c);
  }
}

void CollisionWorld::SetBox(ColliderId id, const glm::vec3& center, const glm::vec3& size) {
  Collider* c = impl_->Find(id);
  if (c == nullptr || c->isMesh) return;
  c->desc.center = center;
  c->desc.size = size;
  impl_->MarkDirty(*c);
}

void CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  Collider* c = impl_->Find(id);
  if (c == nullptr || c->desc.enabled == enabled) return;
  c->desc.enabled = enabled;
  if (enabled) {
    // Its pose may have changed while it was out; the shape too.
    if (impl_->ShapeOutdated(*c)) impl_->BuildShape(*c);
    impl_->AddToWorld(*c);
  } else {
    impl_->EndOverlaps(id);
    impl_->RemoveFromWorld(*c);
  }
}

void CollisionWorld::SetTrigger(ColliderId id, bool isTrigger) {
  Collider* c = impl_->Find(id);
  if (c == nullptr || c->desc.isTrigger == isTrigger) return;
  impl_->EndOverlaps(id);
  bool wasIn = c->inWorld;
  impl_->RemoveFromWorld(*c);
  c->desc.isTrigger = isTrigger;
  if (wasIn) impl_->AddToWorld(*c);
}

void CollisionWorld::SetDynamic(ColliderId id, bool dynamic) {
  Collider* c = impl_->Find(id);
  if (c == nullptr || c->isMesh || c->desc.dynamic == dynamic) return;
  impl_->EndOverlaps(id);
  bool wasIn = c->inWorld;
  impl_->RemoveFromWorld(*c);
  c->desc.dynamic = dynamic;
  if (wasIn) impl_->AddToWorld(*c);
}

void CollisionWorld::Step() {
  impl_->Flush();
  impl_->synced = impl_->syncedSinceStep;
  impl_->syncedSinceStep = 0;
  impl_->Detect();
  impl_->BuildEvents();
}

const std::vector<PhysicsEvent>& CollisionWorld::Events() const { return impl_->events; }

std::optional<RayHit> CollisionWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance) const {
  float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return std::nullopt;
  maxDistance = std::min(maxDistance, kLongestRay);
  impl_->Flush();
  glm::vec3 dir = direction / length;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * maxDistance);
  ClosestOutsideCallback cb(from, to, origin);
  cb.m_collisionFilterGroup = kRay;
  cb.m_collisionFilterMask = kStaticSolid | kDynamicSolid;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  auto* c = static_cast<const Collider*>(cb.m_collisionObject->getUserPointer());
  RayHit hit;
  hit.id = c->id;
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
  float nl = glm::length(n);
  n = nl > 0.0f ? n / nl : -dir;
  if (glm::dot(n, dir) > 0.0f) n = -n;  // mesh back faces
  hit.normal = n;
  return hit;
}

CollisionWorldStats CollisionWorld::Stats() const {
  CollisionWorldStats s;
  s.colliders = static_cast<int>(impl_->colliders.size());
  for (const auto& [id, c] : impl_->colliders) s.inWorld += c->inWorld ? 1 : 0;
  s.synced = impl_->synced;
  s.pairs = impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  s.manifolds = impl_->dispatcher.getNumManifolds();
  return s;
}

}  // namespace engine
