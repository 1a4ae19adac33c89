#pragma once
// Internal: keeps every started routine, what it waits for, and resumes it.
#include <coroutine>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.hpp"
#include "engine/core/Object.hpp"

namespace engine {

struct RoutineState {
  enum class Wait { None, Frame, Seconds, Realtime, EndOfFrame, Until, Child };
  uint64_t id = 0;
  std::coroutine_handle<Routine::promise_type> handle;
  const Component* ownerPtr = nullptr;
  Ref<Component> owner;
  Wait wait = Wait::None;
  uint64_t frame = 0;
  double until = 0;
  std::function<bool()> condition;
  uint64_t child = 0;
  bool running = false;
  bool done = false;
  bool stopped = false;
};

class Scheduler {
 public:
  static Scheduler& Get();

  RoutineHandle Start(Component* owner, std::coroutine_handle<Routine::promise_type> h);
  void Stop(uint64_t id);
  void StopOwnedBy(const Component* owner);
  bool Running(uint64_t id) const;
  // Resumes every routine whose wait is over (end-of-frame waits only when endOfFrame).
  void ResumeReady(bool endOfFrame);
  void Clear();
  size_t Count() const { return states_.size(); }

 private:
  bool Ready(RoutineState& s, bool endOfFrame) const;
  void Resume(RoutineState& s);
  void Collect();

  std::vector<std::unique_ptr<RoutineState>> states_;
  std::unordered_map<uint64_t, RoutineState*> byId_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
