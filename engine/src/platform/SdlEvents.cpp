/*
 * Drains the SDL event queue on each call and turns it into pause reasons, injected input and a
 * result holding size, resize and quit. Mouse and finger positions take the same path: they are
 * flipped to count from the bottom, mapped through ScreenFit and handed to Input. The followed
 * finger and the mouse's pressed state outlive the call, so a press can end in a later call than
 * it began.
 */
#include "engine/platform/SdlEvents.hpp"

#include <SDL.h>

#include "engine/core/Input.hpp"
#include "engine/core/ScreenFit.hpp"
#include "engine/platform/AppFocus.hpp"
#include "engine/platform/Application.hpp"

namespace engine {
namespace {

KeyCode Translate(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_y:
      return KeyCode::Y;
    case SDLK_n:
      return KeyCode::N;
    default:
      // SDL's digit keycodes are consecutive, so SDLK_3 maps to Alpha0 + 3. This relies on the
      // KeyCode digits being declared in the same unbroken order.
      if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
      return KeyCode::None;
  }
}

// The pointer in the picture's pixels. A press on a bar around the picture is not a press: it
// is dropped with its release, and nothing under the bar (the car, a button) sees it.
struct Pointer {
  int w, h;
  // SDL counts y from the top and ScreenFit is given it from the bottom: in a window 960 high, 100
  // from the top becomes 860.
  Vector2 Game(float x, float yFromTop) const {
    Vector2 g;
    ScreenFit::ToGame(w, h, Vector2(x, static_cast<float>(h) - yFromTop), g);
    return g;
  }
  bool OnPicture(float x, float yFromTop) const {
    return ScreenFit::For(w, h).Contains(Vector2(x, static_cast<float>(h) - yFromTop));
  }
};

}  // namespace

SdlEventResult PollSdlEvents(int w, int h) {
  SdlEventResult r;
  r.width = w;
  r.height = h;
  // The value -1 means that no finger is being followed.
  static SDL_FingerID primaryFinger = -1;
  static bool mousePressed = false;
  Pointer pointer{w, h};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        r.quit = true;
        break;
      // The phone's lifecycle and the desktop window's state pause the game the same way.
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        AppFocus::Set(AppFocus::Reason::Background, true);
        break;
      case SDL_APP_WILLENTERFOREGROUND:
        break;  // not in front until it did
      case SDL_APP_DIDENTERFOREGROUND:
        AppFocus::Set(AppFocus::Reason::Background, false);
        break;
      case SDL_APP_TERMINATING:
        r.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            r.resized = true;
            r.width = e.window.data1;
            r.height = e.window.data2;
            // Pointer events later in the same queue must be mapped with the new size, not the one
            // passed in.
            pointer = {r.width, r.height};
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            AppFocus::Set(AppFocus::Reason::Hidden, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            AppFocus::Set(AppFocus::Reason::Hidden, false);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            AppFocus::Set(AppFocus::Reason::Unfocused, true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            AppFocus::Set(AppFocus::Reason::Unfocused, false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            r.quit = true;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL can also report touches as mouse events. Those are dropped here, or one tap would be
        // injected twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down && !pointer.OnPicture(x, y)) break;
        // A release counts only if its press did, but its position is not tested, so a drag that
        // ends on a bar still lets go.
        if (!down && !mousePressed) break;
        mousePressed = down;
        Input::InjectPointer(down, pointer.Game(x, y));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerMove(pointer.Game(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
        // A second finger is ignored while one is followed. Finger positions run from 0 to 1
        // across the window, so 0.5 in a width of 540 is pixel 270.
        if (primaryFinger != -1 || !pointer.OnPicture(e.tfinger.x * pointer.w, e.tfinger.y * pointer.h)) break;
        primaryFinger = e.tfinger.fingerId;
        Input::InjectPointer(true, pointer.Game(e.tfinger.x * pointer.w, e.tfinger.y * pointer.h));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId != primaryFinger) break;
        // Another finger still on the screen does not take over; the next press needs a new touch.
        primaryFinger = -1;
        Input::InjectPointer(false, pointer.Game(e.tfinger.x * pointer.w, e.tfinger.y * pointer.h));
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == primaryFinger)
          Input::InjectPointerMove(pointer.Game(e.tfinger.x * pointer.w, e.tfinger.y * pointer.h));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Key repeats are dropped, so holding a key gives one press and one release.
        if (e.key.repeat) break;
        Input::InjectKey(Translate(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default:
        break;
    }
  }
  return r;
}

}  // namespace engine
