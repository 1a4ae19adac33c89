#include "engine/core/Object.hpp"

#include <vector>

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
SlotTable& Table() {
  static SlotTable table;
  return table;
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
  generation_ = ++s.generation;
  if (generation_ == 0) generation_ = ++s.generation;  // skip 0 on wrap
  ++t.live;
}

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

}  // namespace engine
