/*
 * Plays the parsed commands in order against the running game, turning them into injected input,
 * files, preference writes and window calls. BeforeFrame starts a due command through Run, then
 * asks Continue in that same call and in later ones until the command is done; only then does
 * next_ move on. A shot spans the frame instead: Run requests the capture and AfterFrame saves it.
 * A wait that times out sets failed_, which stops the loop and decides the exit code.
 */
#include "ScriptRunner.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ScriptView.hpp"
#include "engine/core/Core.hpp"
#include "engine/core/Files.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/RenderSystem.hpp"

namespace skid {
using engine::Debug;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

KeyCode KeyNamed(const std::string& name) {
  if (name == "back") return KeyCode::Escape;
  if (name == "space") return KeyCode::Space;
  if (name == "return") return KeyCode::Return;
  if (name == "y") return KeyCode::Y;
  if (name == "n") return KeyCode::N;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  return KeyCode::None;  // the parser admits only the names above
}

// `i` is an index into the numbers, not a point count: a drag's end point is Point(c, 2).
Vector2 Point(const ScriptCommand& c, size_t i) {
  return view::CanvasToScreen({static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])});
}

// Decides how a preference is stored: 12 is an integer, while 1.5, 12a and numbers beyond 32 bits
// stay text. errno is cleared first because strtol sets it on overflow but never resets it.
bool IsInteger(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, SDL_Window* window, bool rendered)
    : script_(std::move(script)), window_(window), rendered_(rendered) {}

double ScriptRunner::Clock() { return engine::Time::unscaledTime; }

std::string ScriptRunner::Where(const ScriptCommand& c) const { return "script line " + std::to_string(c.line); }

void ScriptRunner::Note(const ScriptCommand& c, const std::string& text) const {
  Debug::LogWarning(Where(c) + ": " + text);
}

std::string ScriptRunner::FileFor(const std::string& name) const {
  std::filesystem::path p(name);
  if (p.is_relative() && !script_.folder.empty()) p = std::filesystem::path(script_.folder) / p;
  return p.string();
}

void ScriptRunner::BeforeFrame() {
  // Read once, so commands run in the same call share one time, and a chain of instant commands
  // without delays finishes within one frame.
  const double now = Clock();
  while (!failed_ && next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_];
    if (!busy_) {
      // An `at` time already past is due at once: `at 2` behind a wait that ended at 7 runs at 7.
      double due = lastRan_;
      if (c.when == ScriptCommand::When::At) due = c.time;
      else if (c.when == ScriptCommand::When::After) due = lastRan_ + c.time;
      // Frames are 1/60 s; a time that falls inside a frame runs at the frame that reaches it.
      if (now + 1e-6 < due) return;
      busy_ = true;
      startedAt_ = now;
      wallStart_ = std::chrono::steady_clock::now();
      Run(c);
    }
    if (!Continue(c)) return;
    busy_ = false;
    // Taken when the command ends, not when it starts: `after 1` behind a two-second drag begins
    // one second after the release.
    lastRan_ = now;
    ++next_;
  }
}

void ScriptRunner::AfterFrame() {
  if (pendingShot_.empty()) return;
  const engine::Image& shot = engine::RenderSystem::Get().Captured();
  if (shot.Empty() || !shot.SavePng(pendingShot_)) Debug::LogWarning("script line " + std::to_string(shotLine_) + ": could not write the screenshot " + pendingShot_);
  pendingShot_.clear();
}

void ScriptRunner::Run(const ScriptCommand& c) {
  switch (c.op) {
    case ScriptOp::Dump: {
      const std::string file = FileFor(c.text);
      if (!engine::WriteFileAtomically(file, view::BuildDump().dump(2) + "\n")) Note(c, "could not write the dump " + file);
      break;
    }
    // TapBlocker fills p, which is used only when nothing blocks the tap. A blocked tap is logged
    // and the script goes on.
    case ScriptOp::TapPath: {
      Vector2 p{0.0f};
      const std::string why = view::TapBlocker(c.text, p);
      if (!why.empty()) {
        Note(c, "tap " + c.text + " not done: " + why);
        break;
      }
      Input::InjectPointer(true, p);
      Input::InjectPointer(false, p);
      break;
    }
    case ScriptOp::TapPoint:
      Input::InjectPointer(true, Point(c, 0));
      Input::InjectPointer(false, Point(c, 0));
      break;
    case ScriptOp::Down:
    case ScriptOp::Drag:  // moves and releases in Continue
      pointer_ = Point(c, 0);
      pointerDown_ = true;
      Input::InjectPointer(true, pointer_);
      break;
    // Releases where the last `down` pressed, since `up` takes no point of its own.
    case ScriptOp::Up:
      if (!pointerDown_) Note(c, "up without a down before it: nothing is held");
      else Input::InjectPointer(false, pointer_);
      pointerDown_ = false;
      break;
    case ScriptOp::Key:
      Input::InjectKey(KeyNamed(c.text), true);
      Input::InjectKey(KeyNamed(c.text), false);
      break;
    case ScriptOp::Shot:
      if (!rendered_) {
        Note(c, "shot " + c.text + " not taken: this run draws nothing (drop --headless, or add --screenshot)");
        break;
      }
      // A non-empty path is what tells AfterFrame that a capture is due. The capture itself has to
      // be requested before the frame is drawn.
      pendingShot_ = FileFor(c.text);
      shotLine_ = c.line;
      engine::RenderSystem::Get().CaptureNextFrame();
      break;
    case ScriptOp::PrefsSet: {
      int v = 0;
      if (IsInteger(c.value, v)) engine::PlayerPrefs::SetInt(c.text, v);
      else engine::PlayerPrefs::SetString(c.text, c.value);
      break;
    }
    case ScriptOp::PrefsDelete:
      engine::PlayerPrefs::DeleteKey(c.text);
      break;
    case ScriptOp::Minimize:
      if (!window_) Note(c, "minimize ignored: there is no window");
      else SDL_MinimizeWindow(window_);
      break;
    case ScriptOp::WaitVisible:
    case ScriptOp::WaitHidden:
      break;
    case ScriptOp::Quit:
      engine::Application::Quit();
      break;
  }
}

bool ScriptRunner::Continue(const ScriptCommand& c) {
  const double elapsed = Clock() - startedAt_;
  switch (c.op) {
    case ScriptOp::Drag: {
      const double seconds = c.numbers[4];
      // Share of the way covered, capped at 1: half a second into a two-second drag from x 100 to
      // 500, t is 0.25 and the pointer is at 200. Zero seconds goes straight to 1, which avoids
      // the division.
      const float t = seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / seconds)) : 1.0f;
      pointer_ = Point(c, 0) + (Point(c, 2) - Point(c, 0)) * t;
      Input::InjectPointerMove(pointer_);
      if (t < 1.0f) return false;
      Input::InjectPointer(false, pointer_);
      pointerDown_ = false;
      return true;
    }
    case ScriptOp::WaitVisible:
    case ScriptOp::WaitHidden: {
      const bool want = c.op == ScriptOp::WaitVisible;
      // Looked up afresh each time, as the object may come or go meanwhile. A path that matches
      // nothing counts as hidden, so `wait until hidden` ends at once for it. Testing this before
      // the timeout lets a change on the last frame still count.
      if (view::IsVisible(view::FindByPath(c.text)) == want) return true;
      if (elapsed + 1e-6 < c.numbers[0]) return false;
      Debug::LogError(Where(c) + ": " + c.text + (want ? " is not visible" : " is still visible") + " after " +
                      std::to_string(static_cast<int>(c.numbers[0])) + " s; the script stops");
      failed_ = true;
      engine::Application::Quit();
      return false;
    }
    case ScriptOp::Minimize: {
      if (!window_) return true;
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
      const Uint32 flags = SDL_GetWindowFlags(window_);
      // Without a window manager nothing minimises; unmapping the window is the same to the game.
      // It is unmapped at once rather than after giving a window manager time to act: frames
      // stepped meanwhile would move the game clock by however slow the machine is.
      if (!(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) SDL_HideWindow(window_);
      if (wall < c.numbers[0]) return false;
      // Showing undoes the hide and restoring undoes a real minimise; either may have happened.
      SDL_ShowWindow(window_);
      SDL_RestoreWindow(window_);
      SDL_RaiseWindow(window_);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace skid
