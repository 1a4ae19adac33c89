#pragma once
// Runs a parsed play script against the live game, one frame at a time. The session calls
// BeforeFrame before every engine frame (commands that are due run then, so their input is read
// by that frame) and AfterFrame after it (screenshots are saved then).
#include <chrono>
#include <string>

#include "Script.hpp"
#include "engine/core/Math.hpp"

struct SDL_Window;

namespace skid {

class ScriptRunner {
 public:
  // `window` is the game's window (nullptr headless); `rendered` says whether frames are drawn.
  ScriptRunner(Script script, SDL_Window* window, bool rendered);

  void BeforeFrame();
  void AfterFrame();
  // Every command has run (a quit or a failed wait ends the script too).
  bool HasPendingShot() const { return !pendingShot_.empty(); }
  bool Finished() const { return next_ >= script_.commands.size() || failed_; }
  // 0 while fine; 1 after a wait timed out.
  int ExitCode() const { return failed_ ? 1 : 0; }

 private:
  // The script's clock: game seconds of stepped frames (unscaled, so a paused game clock does not
  // stall the script, and a game that is not stepped does not advance it).
  static double Clock();
  void Run(const ScriptCommand& c);
  // False while `c` is still in progress (waits, drags, minimised windows).
  bool Continue(const ScriptCommand& c);
  std::string Where(const ScriptCommand& c) const;
  std::string FileFor(const std::string& name) const;
  void Note(const ScriptCommand& c, const std::string& text) const;

  Script script_;
  SDL_Window* window_;
  bool rendered_;
  size_t next_ = 0;
  double lastRan_ = 0.0;   // clock when the previous command ran
  bool busy_ = false;      // the command at next_ started and has not finished
  double startedAt_ = 0.0; // clock when the busy command started
  std::chrono::steady_clock::time_point wallStart_;
  bool failed_ = false;
  bool pointerDown_ = false;
  engine::Vector2 pointer_{0.0f};  // screen pixels
  std::string pendingShot_;
  int shotLine_ = 0;
};

}  // namespace skid
