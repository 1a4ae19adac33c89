/*
 * Gives a component its link to the game object that holds it: identity, enabled state, coroutines
 * and named messages. Without a game object the accessors fall back to null or an empty string.
 * Coroutines are handed to the shared scheduler with the component as owner, which is how they can
 * all be stopped together, including on destruction.
 */
#include "engine/core/Component.hpp"

#include "core/Lifecycle.hpp"
#include "core/Scheduler.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), messages_() {
  // Handlers capture `this` of the original, so a copy registers its own in Awake.
}

Component::~Component() {
  Scheduler::Get().StopOwnedBy(this);
  if (gameObject_ && gameObject_->scene()) gameObject_->scene()->Unregister(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

const std::string& Component::tag() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->tag : empty;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is stored even when the object is inactive or destroyed; only the lifecycle step is
  // skipped.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  if (value)
    Lifecycle::Activate(this);
  else
    Lifecycle::Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.Valid()) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Debug::LogWarning(std::string("Coroutine couldn't be started because the game object \"") + name() +
                      "\" is inactive");
    return {};
  }
  // Release hands the routine over to the scheduler; the component keeps no record of it.
  return Scheduler::Get().Start(this, routine.Release());
}

void Component::StopCoroutine(const RoutineHandle& handle) { Scheduler::Get().Stop(handle.Id()); }

void Component::StopAllCoroutines() { Scheduler::Get().StopOwnedBy(this); }

void Component::RegisterMessage(const std::string& method, MessageHandler handler) {
  // Registering a name again replaces its handler, so a method has at most one entry and the
  // search in HandleMessage can stop at the first match.
  for (auto& [name, h] : messages_)
    if (name == method) {
      h = std::move(handler);
      return;
    }
  messages_.emplace_back(method, std::move(handler));
}

bool Component::HandleMessage(const std::string& method, const std::any& arg) {
  for (auto& [name, h] : messages_)
    if (name == method) {
      h(arg);
      return true;
    }
  return false;
}

}  // namespace engine
