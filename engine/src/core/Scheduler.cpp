/*
 * Runs coroutines as routines owned by components. Start stores a routine's state, links it to the
 * coroutine's promise and resumes it at once; awaiters then write into that state what the routine
 * waits for. ResumeReady checks each wait, resumes those that are over and ends with Collect,
 * which frees finished and stopped routines. Stopping only sets a flag, so a coroutine frame is
 * never destroyed while it executes.
 */
#include "core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/Time.hpp"

namespace engine {

Scheduler& Scheduler::Get() {
  static Scheduler* s = new Scheduler;  // never destroyed: components may die after static teardown
  return *s;
}

RoutineHandle Scheduler::Start(Component* owner, std::coroutine_handle<Routine::promise_type> h) {
  auto st = std::make_unique<RoutineState>();
  st->id = nextId_++;
  st->handle = h;
  st->ownerPtr = owner;
  st->owner = owner;
  // Must be set before Resume, because the awaiters reach the state through the promise.
  h.promise().state = st.get();
  RoutineState* raw = st.get();
  states_.push_back(std::move(st));
  byId_[raw->id] = raw;
  Resume(*raw);  // a routine runs at once up to its first wait
  return RoutineHandle(raw->id);
}

void Scheduler::Stop(uint64_t id) {
  auto it = byId_.find(id);
  if (it != byId_.end()) it->second->stopped = true;
}

void Scheduler::StopOwnedBy(const Component* owner) {
  // Compares the plain pointer, which still matches when the owner reference no longer resolves.
  for (auto& s : states_)
    if (s->ownerPtr == owner) s->stopped = true;
}

bool Scheduler::Running(uint64_t id) const {
  auto it = byId_.find(id);
  // A collected routine has no entry and so counts as not running. Ids aren't reused, so an old
  // handle can't point to a newer routine.
  return it != byId_.end() && !it->second->done && !it->second->stopped;
}

bool Scheduler::Ready(RoutineState& s, bool endOfFrame) const {
  using W = RoutineState::Wait;
  if (endOfFrame) return s.wait == W::EndOfFrame;
  switch (s.wait) {
    case W::None:
      return true;
    case W::Frame:
      // Strictly greater, so a routine that suspends in frame 7 isn't resumed by another pass in
      // frame 7.
      return Time::frameCount > s.frame;
    case W::Seconds:
      return Time::time >= s.until;
    case W::Realtime:
      return Time::unscaledTime >= s.until;
    case W::EndOfFrame:
      return false;
    case W::Until:
      return s.condition && s.condition();
    case W::Child:
      return !Running(s.child);
  }
  return false;
}

void Scheduler::Resume(RoutineState& s) {
  // The running check keeps a routine from being resumed from within itself, which a coroutine
  // doesn't allow.
  if (s.done || s.stopped || s.running) return;
  // Cleared first, since the awaiter reached during resume sets the next wait.
  s.wait = RoutineState::Wait::None;
  s.running = true;
  FrameTimes& stats = FrameTimes::Get();
  if (stats.Detailed()) {
    // Read before resuming, because the routine may destroy its owner.
    const Component* owner = s.owner.Get();
    const char* type = owner ? owner->TypeName() : "";
    const uint64_t mark = stats.Mark();
    const int64_t t0 = FrameTimes::NowUs();
    s.handle.resume();
    stats.Blame("routine", type, FrameTimes::NowUs() - t0, mark);
  } else {
    s.handle.resume();
  }
  s.running = false;
  if (s.handle.done()) s.done = true;
}

void Scheduler::ResumeReady(bool endOfFrame) {
  // Index loop: routines started while resuming are appended and already wait for something.
  for (size_t i = 0; i < states_.size(); ++i) {
    // This reference survives growth of states_, as the vector holds pointers and the states
    // themselves don't move.
    RoutineState& s = *states_[i];
    if (s.done || s.stopped) continue;
    // A routine whose owner is gone, or that was started without one, ends here instead of being
    // resumed.
    if (!s.owner) {
      s.stopped = true;
      continue;
    }
    if (Ready(s, endOfFrame)) Resume(s);
  }
  Collect();
}

void Scheduler::Collect() {
  // A stopped routine that is still executing is left for a later pass, since destroying its frame
  // now would be undefined behaviour.
  auto dead = [](const std::unique_ptr<RoutineState>& s) { return (s->done || s->stopped) && !s->running; };
  for (auto& s : states_)
    if (dead(s)) {
      byId_.erase(s->id);
      s->handle.destroy();
      s->handle = {};
    }
  states_.erase(std::remove_if(states_.begin(), states_.end(), dead), states_.end());
}

void Scheduler::Clear() {
  for (auto& s : states_) s->stopped = true;
  Collect();
}

// --- Routine and awaiters -------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception to learn its type. Logging it here ends this routine alone
    // and lets the caller of resume go on.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  RoutineState* ps = parent.promise().state;
  Component* owner = ps ? ps->owner.Get() : nullptr;
  // Release hands the coroutine to the scheduler, so this Routine's destructor won't destroy it a
  // second time.
  RoutineHandle child = Scheduler::Get().Start(owner, Release());
  if (!child.Running()) return false;  // finished at once: carry on without suspending
  ps->wait = RoutineState::Wait::Child;
  ps->child = child.Id();
  return true;
}

bool RoutineHandle::Running() const { return id_ != 0 && Scheduler::Get().Running(id_); }

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Child;
  s->child = id_;
}

namespace detail {

void SuspendForFrame(RoutineCoroutine h) {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Frame;
  s->frame = Time::frameCount;
}

void SuspendForSeconds(RoutineCoroutine h, double seconds, bool realtime) {
  RoutineState* s = h.promise().state;
  s->wait = realtime ? RoutineState::Wait::Realtime : RoutineState::Wait::Seconds;
  // Stored as an absolute time: at time 10 with 2 seconds, the wait is over in the first pass
  // where the clock reads 12 or more.
  s->until = (realtime ? Time::unscaledTime : Time::time) + seconds;
}

void SuspendForEndOfFrame(RoutineCoroutine h) { h.promise().state->wait = RoutineState::Wait::EndOfFrame; }

void SuspendUntil(RoutineCoroutine h, std::function<bool()> condition) {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Until;
  s->condition = std::move(condition);
}

}  // namespace detail
}  // namespace engine
