#pragma once
// Identity of engine objects and weak handles to them. Every GameObject and Component takes a
// slot in one table; a Ref<T> remembers the slot and its generation, so it reads as empty once
// the object is destroyed, even if the slot is reused.
#include <cstdint>
#include <string>
#include <typeinfo>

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

  // Keeps a short description ("component CarControllTest of \"Car\"") of recently destroyed
  // objects, so that a checked dereference of a dead handle can say what it pointed at. On in
  // builds with handle checks; tests may turn it on.
  static void RememberDestroyed(bool on);
  static bool RememberingDestroyed();
  static void NoteDestroyed(const Object* object, const std::string& description);
  // Reports a dereference of an empty handle of type `type` and stops the program.
  [[noreturn]] static void EmptyRefUsed(const char* type, uint32_t slot, uint32_t generation);

 private:
  uint32_t slot_;
  uint32_t generation_;
};

// Dereferencing an empty handle is checked where SKID_REF_CHECKS is 1 (builds without NDEBUG,
// unless set otherwise): the program stops with a line that names the handle's type, what it
// pointed at and how to fix the call.
#ifndef SKID_REF_CHECKS
#ifdef NDEBUG
#define SKID_REF_CHECKS 0
#else
#define SKID_REF_CHECKS 1
#endif
#endif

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
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { generation_ = 0; }

 private:
  T* Checked() const {
    T* p = Get();
#if SKID_REF_CHECKS
    if (!p) Object::EmptyRefUsed(TypeNameOf(), slot_, generation_);
#endif
    return p;
  }
  static const char* TypeNameOf() {
    if constexpr (requires { T::kTypeName; })
      return T::kTypeName;
    else
      return typeid(T).name();
  }

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 is never a live generation
};

}  // namespace engine
