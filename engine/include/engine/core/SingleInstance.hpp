#pragma once
// The one instance a component class publishes for others to reach (`AudioManager::Instance()`).
//
//   class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
//     void Awake() override { PublishInstance(); ... }
//   };
//
// Backed by a generation-checked handle, so Instance() answers nullptr from the moment the
// published component is destroyed (its OnDestroy has run), with no clean-up code in the class.
// The newest published instance wins; destroying an older one leaves it in place.
#include "engine/core/Object.hpp"

namespace engine {

template <class T>
class SingleInstance {
 public:
  static T* Instance() {
    T* t = instance_.Get();
    return t && !t->IsDestroyed() ? t : nullptr;
  }

 protected:
  void PublishInstance() { instance_ = static_cast<T*>(this); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
