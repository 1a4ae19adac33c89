#pragma once
// Raw input state for this frame. The platform layer (or a test, or the autopilot) writes it;
// game code and the UI read it. The primary pointer is the first touch or the left mouse button.
#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

enum class KeyCode : int {
  None = 0,
  Escape,  // the back key on phones
  Space,
  Return,
  Y,
  N,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Count
};

class Input {
 public:
  // Primary pointer (button 0); other buttons report false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pointer position in pixels, origin bottom-left.
  static Vector2 mousePosition();
  static int touchCount();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Writing side. Events are queued and applied at the start of the next frame, so a press and
  // release in the same frame still reads as a press for one frame and a release for the next.
  static void InjectPointer(bool down, Vector2 position);
  static void InjectPointerMove(Vector2 position);
  static void InjectKey(KeyCode key, bool down);
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
