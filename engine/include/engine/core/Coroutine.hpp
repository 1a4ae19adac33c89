#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Countdown() {
//     co_await WaitForSeconds(0.5f);   // game time: stops while the time scale is 0
//     co_await NextFrame();
//     co_await OtherRoutine();         // runs it as a child and waits for it
//   }
//   StartCoroutine(Countdown());
//
// A started routine runs at once up to its first wait. Waits are checked each frame after
// Update (end-of-frame waits after rendering).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine inside another runs it as a child of the same owner.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

// A handle to a started routine; empty once the routine has finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  bool Running() const;
  uint64_t Id() const { return id_; }

  bool await_ready() const noexcept { return !Running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}

 private:
  uint64_t id_ = 0;
};

namespace detail {
using RoutineCoroutine = std::coroutine_handle<Routine::promise_type>;
void SuspendForFrame(RoutineCoroutine h);
void SuspendForSeconds(RoutineCoroutine h, double seconds, bool realtime);
void SuspendForEndOfFrame(RoutineCoroutine h);
void SuspendUntil(RoutineCoroutine h, std::function<bool()> condition);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoroutine h) const { detail::SuspendForFrame(h); }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoroutine h) const { detail::SuspendForSeconds(h, seconds, false); }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoroutine h) const { detail::SuspendForSeconds(h, seconds, true); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineCoroutine h) const { detail::SuspendForEndOfFrame(h); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame the condition is true (checked once per frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(detail::RoutineCoroutine h) { detail::SuspendUntil(h, std::move(condition)); }
  void await_resume() const noexcept {}
};

}  // namespace engine
