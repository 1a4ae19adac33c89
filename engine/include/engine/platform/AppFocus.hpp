#pragma once
// Whether the app is in front. A window minimised, hidden or out of focus, or an app sent to the
// background by the system, is paused: the main loop steps no frames, sound stops and the
// preferences are flushed. Desktop window events and the phone's lifecycle events both land here.
#include <functional>

namespace engine {

class AppFocus {
 public:
  enum class Reason : unsigned { Hidden = 1, Unfocused = 2, Background = 4 };
  // Sets or clears one reason; the app is paused while any reason holds.
  static void Set(Reason reason, bool on);
  static bool Paused();
  // Times the app has gone from running to paused (summaries and tests).
  static int Pauses();
  // True once after the app came back to the front: that frame's time is clamped, so the time
  // spent away is not played as one long frame.
  static bool TakeResumed();
  // What pausing and resuming do besides stopping frames (sound): set by the session.
  static void SetHooks(std::function<void()> onPause, std::function<void()> onResume);
  static void Reset();
};

}  // namespace engine
