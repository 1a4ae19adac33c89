/*
 * Gives objects a numbered slot plus a generation, so that a handle holding both numbers can be
 * resolved by Lookup without touching freed memory. Construction reuses a freed slot or appends
 * one and raises its generation; destruction empties the slot and puts it on the free list, after
 * which old handles to it resolve to null. Separately, recent destructions are kept as text, which
 * EmptyRefUsed searches to explain a dead handle before it aborts.
 */
#include "engine/core/Object.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};

// Objects are created and destroyed on the main thread only.
// Never destroyed, like the engine: objects may outlive static destruction's order.
SlotTable& Table() {
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[slot_];
  s.object = this;
  // Raised on reuse so that handles to the previous owner stop matching: if slot 5 was held at
  // generation 1, its next owner gets 2 and Lookup(5, 1) returns null.
  generation_ = ++s.generation;
  if (generation_ == 0) generation_ = ++s.generation;  // skip 0 on wrap
  ++t.live;
}

// The copy takes its own slot; handles to the source still resolve to the source.
Object::Object(const Object&) : Object() {}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  t.free.push_back(slot_);
  --t.live;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

namespace {
struct Obituaries {
#ifdef NDEBUG
  bool on = false;
#else
  bool on = true;
#endif
  static constexpr size_t kKept = 4096;  // the most recent destructions
  std::vector<std::pair<uint64_t, std::string>> ring;
  size_t next = 0;
};
Obituaries& Dead() {
  static Obituaries o;
  return o;
}
// Slot 5 at generation 2 gives 0x200000005, so reuses of one slot have different keys.
uint64_t Key(uint32_t slot, uint32_t generation) { return (static_cast<uint64_t>(generation) << 32) | slot; }
}  // namespace

void Object::RememberDestroyed(bool on) { Dead().on = on; }
bool Object::RememberingDestroyed() { return Dead().on; }

void Object::NoteDestroyed(const Object* object, const std::string& description) {
  Obituaries& d = Dead();
  if (!d.on || !object) return;
  std::pair<uint64_t, std::string> entry{Key(object->slot_, object->generation_), description};
  if (d.ring.size() < Obituaries::kKept) {
    d.ring.push_back(std::move(entry));
  } else {
    // Once the ring is full, `next` is the oldest entry; after 4095 it returns to 0.
    d.ring[d.next] = std::move(entry);
    d.next = (d.next + 1) % Obituaries::kKept;
  }
}

void Object::EmptyRefUsed(const char* type, uint32_t slot, uint32_t generation) {
  std::string what;
  if (generation == 0) {
    what = "it was never set. Assign it (in Load, Awake or where the object is made) or check it first";
  } else {
    what = "what it pointed at is destroyed";
    for (const auto& [key, description] : Dead().ring)
      if (key == Key(slot, generation)) what += " (" + description + ")";
    what += ". Check it before use: `if (ref) ...` or `if (auto* p = ref.Get()) ...`";
  }
  Debug::LogError(std::string("Ref<") + type + "> dereferenced while empty: " + what);
  Debug::Flush();
  std::abort();
}

}  // namespace engine
