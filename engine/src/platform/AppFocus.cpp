/*
 * Keeps the current pause reasons as bits and acts only when the set goes from empty to non-empty
 * or back. Going in runs Application::OnPause before the registered hook; coming out raises a flag
 * that TakeResumed reads and clears.
 */
#include "engine/platform/AppFocus.hpp"

#include "engine/core/Debug.hpp"
#include "engine/platform/Application.hpp"

namespace engine {
namespace {

struct FocusState {
  unsigned reasons = 0;
  int pauses = 0;
  bool resumed = false;
  std::function<void()> onPause, onResume;
};

FocusState& S() {
  static FocusState s;
  return s;
}

}  // namespace

// Each reason must be its own bit: with Hidden and Unfocused both set, clearing one leaves the set
// non-empty, so nothing resumes yet.
void AppFocus::Set(Reason reason, bool on) {
  FocusState& s = S();
  const bool was = s.reasons != 0;
  if (on) s.reasons |= static_cast<unsigned>(reason);
  else s.reasons &= ~static_cast<unsigned>(reason);
  const bool now = s.reasons != 0;
  if (now == was) return;
  if (now) {
    ++s.pauses;
    Debug::Log("paused: the game is not in front");
    Application::OnPause();
    if (s.onPause) s.onPause();
  } else {
    s.resumed = true;
    Debug::Log("resumed");
    if (s.onResume) s.onResume();
  }
}

bool AppFocus::Paused() { return S().reasons != 0; }
int AppFocus::Pauses() { return S().pauses; }

bool AppFocus::TakeResumed() {
  const bool r = S().resumed;
  S().resumed = false;
  return r;
}

void AppFocus::SetHooks(std::function<void()> onPause, std::function<void()> onResume) {
  S().onPause = std::move(onPause);
  S().onResume = std::move(onResume);
}

void AppFocus::Reset() { S() = FocusState{}; }

}  // namespace engine
