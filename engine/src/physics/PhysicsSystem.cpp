/*
 * Keeps the collision world in step with the scene and delivers its events to components. Each
 * fixed step pushes moved poses, then changed settings, then runs the world and dispatches what it
 * found. Enabled colliders sit in a dense array, with slot_ in the collider pointing back at its
 * entry, while byId_ also holds the disabled ones so that event ids still resolve. Watched
 * transforms report moves into moved_, which SyncTransforms drains for both steps and rays.
 */
#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/FrameTimes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {

// A plain bool outside the singleton, so it can be read before the system is built and after it is
// destroyed.
bool alive = false;

ColliderPose PoseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

template <class T>
void EraseOne(std::vector<T>& v, const T& value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
  static PhysicsSystem system;
  return system;
}

bool PhysicsSystem::Alive() { return alive; }

PhysicsSystem::PhysicsSystem() {
  alive = true;
  Engine::Get().AddSystem(this);
  // Objects are queued through a handle resolved at drain time, as they may be destroyed before
  // then.
  Transform::onWatchedMoved = [](Transform* t) { Get().moved_.emplace_back(t->gameObject()); };
}

PhysicsSystem::~PhysicsSystem() {
  alive = false;
  Transform::onWatchedMoved = nullptr;
  Engine::Get().RemoveSystem(this);
}

// Walks up from the object itself, so the nearest registered body wins and a child's collider
// belongs to its parent's Rigidbody.
Rigidbody* PhysicsSystem::FindRigidbody(const GameObject* object) const {
  if (bodies_.empty()) return nullptr;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    if (std::find(bodies_.begin(), bodies_.end(), t->gameObject()) != bodies_.end()) {
      return t->gameObject()->GetComponent<Rigidbody>();
    }
  }
  return nullptr;
}

Collider* PhysicsSystem::FindCollider(ColliderId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second.Get();
}

// The first call assigns an id and builds the shape; later ones switch the same id back on. An
// enabled collider already has a slot, so a repeated call does nothing.
void PhysicsSystem::Enable(Collider* c) {
  if (c->slot_ >= 0) return;
  const Transform* t = c->transform();
  c->slot_ = static_cast<int>(enabled_.size());
  enabled_.push_back({c, t, t->localToWorldMatrix(), t->parent(), bodiesGeneration_, false});
  c->transform()->SetWatched(true);
  if (!c->registered_) {
    c->registered_ = true;
    c->id_ = nextId_++;
    byId_[c->id_] = Ref<Collider>(c);
    c->syncedTrigger_ = c->isTrigger;
    c->syncedDynamic_ = FindRigidbody(c->gameObject()) != nullptr;
    // If the world refuses a mesh, the id stays assigned and later world calls with it find
    // nothing and return.
    c->AddTo(world_, c->id_, PoseOf(*t), c->syncedDynamic_);
  } else {
    world_.SetEnabled(c->id_, true);
    // It may have moved or changed while disabled.
    Entry& e = enabled_.back();
    // The new entry already holds the current matrix, so SyncPose would see no change; the pose is
    // pushed by hand, and moved makes SyncSettings look for the Rigidbody again.
    e.moved = true;
    world_.SetTransform(c->id_, PoseOf(*t));
    SyncSettings(e);
  }
}

void PhysicsSystem::RemoveEntry(Collider* c) {
  if (c->slot_ < 0) return;
  const size_t slot = static_cast<size_t>(c->slot_);
  // Removing slot 1 of 4 puts entry 3 into slot 1 and corrects that collider's slot_. When c
  // itself is last, these lines write it onto itself, so slot_ may be set to -1 only afterwards.
  enabled_[slot] = enabled_.back();
  enabled_[slot].collider->slot_ = c->slot_;
  enabled_.pop_back();
  c->slot_ = -1;
  // The transform stays watched while another collider of its object is in the world.
  bool others = false;
  for (const auto& comp : c->gameObject()->components())
    if (auto* o = dynamic_cast<Collider*>(comp.get()); o && o != c && o->slot_ >= 0) others = true;
  c->transform()->SetWatched(others);
}

void PhysicsSystem::Disable(Collider* c) {
  if (!c->registered_) return;
  // The id stays in the world, where trigger overlaps cut short here come out as exits at the next
  // step unless they are found again.
  world_.SetEnabled(c->id_, false);
  RemoveEntry(c);
}

void PhysicsSystem::Forget(Collider* c) {
  RemoveEntry(c);
  world_.Remove(c->id_);
  byId_.erase(c->id_);
  c->registered_ = false;
}

void PhysicsSystem::AddRigidbody(Rigidbody* rb) {
  bodies_.push_back(rb->gameObject());
  ++bodiesGeneration_;
}

void PhysicsSystem::RemoveRigidbody(Rigidbody* rb) {
  EraseOne(bodies_, rb->gameObject());
  ++bodiesGeneration_;
}

void PhysicsSystem::SyncPose(Entry& e) {
  // The world matrix is cached by the transform, so comparing it finds every kind of move
  // (own, a parent's, a re-parenting) without the transform having to report them.
  // Bitwise, which is all "moved" needs and much cheaper than sixteen float compares.
  const Matrix4& m = e.transform->localToWorldMatrix();
  if (std::memcmp(&m, &e.synced, sizeof(Matrix4)) != 0) {
    e.synced = m;
    // Stays set when a raycast did the sync, until the next SyncSettings has used it.
    e.moved = true;
    world_.SetTransform(e.collider->id_, PoseOf(*e.transform));
  }
}

void PhysicsSystem::SyncSettings(Entry& e) {
  Collider* c = e.collider;
  // The search up the parents runs just for entries that moved, got a new parent or predate the
  // last Rigidbody change.
  if (e.moved || e.bodiesSeen != bodiesGeneration_ || e.parent != e.transform->parent()) {
    e.moved = false;
    e.bodiesSeen = bodiesGeneration_;
    e.parent = e.transform->parent();
    bool dynamic = FindRigidbody(c->gameObject()) != nullptr;
    if (dynamic != c->syncedDynamic_) {
      c->syncedDynamic_ = dynamic;
      world_.SetDynamic(c->id_, dynamic);
    }
  }
  if (c->isTrigger != c->syncedTrigger_) {
    c->syncedTrigger_ = c->isTrigger;
    world_.SetTrigger(c->id_, c->isTrigger);
  }
  c->SyncShape(world_, c->id_);
}

void PhysicsSystem::SyncTransforms() {
  // Only colliders whose transform (or a parent) was touched since its pose was last read.
  for (size_t i = 0; i < moved_.size(); ++i) {
    GameObject* o = moved_[i].Get();
    if (!o) continue;
    for (const auto& comp : o->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_ >= 0) SyncPose(enabled_[static_cast<size_t>(c->slot_)]);
  }
  moved_.clear();
}

void PhysicsSystem::FixedStep(float) {
  SyncTransforms();
  for (Entry& e : enabled_) SyncSettings(e);
  world_.Step();
  Dispatch();
}

template <class Fn>
void PhysicsSystem::SendTo(Collider* self, const char* event, Fn fn) {
  // Receivers are taken first: a callback may add or destroy components.
  const size_t start = scratch_.size();
  GameObject* own = self->gameObject();
  for (const auto& comp : own->components()) scratch_.emplace_back(comp.get());
  // A Rigidbody further up hears its child colliders' events; one on the same object is already in
  // the list.
  if (Rigidbody* rb = FindRigidbody(own); rb && rb->gameObject() != own) {
    for (const auto& comp : rb->gameObject()->components()) scratch_.emplace_back(comp.get());
  }
  for (size_t i = start; i < scratch_.size(); ++i) {
    Component* receiver = scratch_[i].Get();
    if (!receiver || !receiver->isActiveAndEnabled()) continue;
    FrameTimes& times = FrameTimes::Get();
    if (!times.Detailed()) {
      if (!fn(receiver)) break;
      continue;
    }
    const char* type = receiver->TypeName();
    const uint64_t mark = times.Mark();
    const int64_t t0 = FrameTimes::NowUs();
    const bool more = fn(receiver);
    times.Blame(event, type, FrameTimes::NowUs() - t0, mark);
    if (!more) break;
  }
  // Trims back to this call's start, since a callback that sends events itself stacks its
  // receivers above ours.
  scratch_.resize(start);
}

void PhysicsSystem::Dispatch() {
  // Both sides are looked up again before every call: a callback may destroy either collider
  // (DestroyImmediate) or a whole object, and no callback is given a dead collider.
  const std::vector<PhysicsEvent>& events = world_.Events();
  for (size_t i = 0; i < events.size(); ++i) {
    const PhysicsEvent& e = events[i];
    const ColliderId sides[2][2] = {{e.body, e.other}, {e.other, e.body}};
    for (int s = 0; s < 2; ++s) {
      Collider* self = FindCollider(sides[s][0]);
      // A forgotten collider's id no longer resolves, so its last exit reaches neither side.
      if (!self || !FindCollider(sides[s][1])) continue;
      const ColliderId otherId = sides[s][1];
      if (e.type == PhysicsEventType::CollisionEnter) {
        Collision collision;
        collision.contacts = e.contacts;
        if (s == 1) {
          // Contacts give normals pointing toward e.body, so the second side gets them reversed,
          // pointing toward itself.
          for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
        }
        SendTo(self, "OnCollisionEnter", [&](Component* receiver) {
          Collider* other = FindCollider(otherId);
          if (!other) return false;
          collision.collider = other;
          collision.gameObject = other->gameObject();
          collision.transform = other->transform();
          receiver->OnCollisionEnter(collision);
          return true;
        });
        continue;
      }
      // Indexed by the enum value, so the names must follow the order of PhysicsEventType.
      static const char* const kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit", "OnCollisionEnter"};
      SendTo(self, kNames[static_cast<int>(e.type)], [&](Component* receiver) {
        Collider* other = FindCollider(otherId);
        if (!other) return false;
        switch (e.type) {
          case PhysicsEventType::TriggerEnter: receiver->OnTriggerEnter(other); break;
          case PhysicsEventType::TriggerStay: receiver->OnTriggerStay(other); break;
          case PhysicsEventType::TriggerExit: receiver->OnTriggerExit(other); break;
          case PhysicsEventType::CollisionEnter: break;
        }
        return true;
      });
    }
  }
}

}  // namespace engine
