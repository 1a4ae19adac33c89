/*
 * Turns injected pointer and key events into state that stays fixed for a frame. The Inject
 * functions only append to a queue; BeginFrame replays it into the held, down and up flags that
 * the getters read. It must therefore run once per frame before game code asks for input.
 */
#include "engine/core/Input.hpp"

#include <array>
#include <vector>

namespace engine {
namespace {

struct Event {
  enum Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp } kind;
  Vector2 position{0.0f};
  KeyCode key = KeyCode::None;
};

// held lasts from press to release, while down and up mark the change itself and are cleared by
// the next BeginFrame.
struct InputState {
  std::vector<Event> queue;
  bool held = false, down = false, up = false;
  Vector2 position{0.0f};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
};

InputState& S() {
  static InputState s;
  return s;
}

size_t K(KeyCode k) { return static_cast<size_t>(k); }

}  // namespace

// There is one pointer, reported as button 0; other buttons read false.
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return S().held ? 1 : 0; }

// The code is used directly as an array index, so it must be below KeyCode::Count.
bool Input::GetKeyDown(KeyCode key) { return S().keyDown[K(key)]; }
bool Input::GetKey(KeyCode key) { return S().keyHeld[K(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().keyUp[K(key)]; }

void Input::InjectPointer(bool down, Vector2 position) {
  S().queue.push_back({down ? Event::PointerDown : Event::PointerUp, position, KeyCode::None});
}

void Input::InjectPointerMove(Vector2 position) { S().queue.push_back({Event::PointerMove, position, KeyCode::None}); }

void Input::InjectKey(KeyCode key, bool down) {
  // Count would index one past the end of the key arrays.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  S().queue.push_back({down ? Event::KeyDown : Event::KeyUp, Vector2(0.0f), key});
}

void Input::BeginFrame() {
  InputState& s = S();
  s.down = s.up = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  // One press and one release per frame at most: anything after waits for the next frame, so a
  // tap shorter than a frame still shows as held for one frame.
  size_t used = 0;
  // Events apply in order up to the first that must wait, and everything behind it waits too, so
  // their order is kept. A press and release queued together give down and held in this frame,
  // then up in the next.
  for (; used < s.queue.size(); ++used) {
    const Event& e = s.queue[used];
    bool stop = false;
    switch (e.kind) {
      case Event::PointerDown:
        // This break leaves only the switch; the stop flag ends the loop without counting the
        // event as used.
        if (s.up || s.down) { stop = true; break; }
        // A press while already held moves the pointer but is not a new down.
        if (!s.held) s.down = true;
        s.held = true;
        s.position = e.position;
        break;
      case Event::PointerUp:
        if (s.down || s.up) { stop = true; break; }
        if (s.held) s.up = true;
        s.held = false;
        s.position = e.position;
        break;
      case Event::PointerMove:
        s.position = e.position;
        break;
      case Event::KeyDown:
        // Keys are judged one by one: only the opposite change of the same key has to wait, so
        // several keys can change in one frame.
        if (s.keyUp[K(e.key)]) { stop = true; break; }
        if (!s.keyHeld[K(e.key)]) s.keyDown[K(e.key)] = true;
        s.keyHeld[K(e.key)] = true;
        break;
      case Event::KeyUp:
        if (s.keyDown[K(e.key)]) { stop = true; break; }
        if (s.keyHeld[K(e.key)]) s.keyUp[K(e.key)] = true;
        s.keyHeld[K(e.key)] = false;
        break;
    }
    if (stop) break;
  }
  s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<long>(used));
}

// Drops events still in the queue as well as the held state.
void Input::Reset() { S() = InputState{}; }

}  // namespace engine
