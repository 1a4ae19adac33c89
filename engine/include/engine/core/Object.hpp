#pragma once
// Identity of engine objects and weak handles to them. Every GameObject and Component takes a
// slot in one table; a Ref<T> remembers the slot and its generation, so it reads as empty once
// the object is destroyed, even if the slot is reused.
#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with its own identity
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t SlotIndex() const { return slot_; }
  uint32_t Generation() const { return generation_; }
  // Unique for the process; never reused.
  uint64_t InstanceId() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }

  static Object* Lookup(uint32_t slot, uint32_t generation);
  static size_t LiveCount();

 private:
  uint32_t slot_;
  uint32_t generation_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
    if (obj) {
      slot_ = static_cast<const Object*>(obj)->SlotIndex();
      generation_ = static_cast<const Object*>(obj)->Generation();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Lookup(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { generation_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 is never a live generation
};

}  // namespace engine
