#include "engine/platform/SdlEvents.hpp"

#include <SDL.h>

#include "engine/core/Input.hpp"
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
      if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
      return KeyCode::None;
  }
}

}  // namespace

SdlEventResult PollSdlEvents(int w, int h) {
  SdlEventResult r;
  r.width = w;
  r.height = h;
  static SDL_FingerID primaryFinger = -1;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        r.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Application::OnPause();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          r.resized = true;
          r.width = e.window.data1;
          r.height = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Application::OnPause();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN,
                             Vector2(static_cast<float>(e.button.x), static_cast<float>(r.height - e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerMove(Vector2(static_cast<float>(e.motion.x), static_cast<float>(r.height - e.motion.y)));
        break;
      case SDL_FINGERDOWN:
        if (primaryFinger != -1) break;
        primaryFinger = e.tfinger.fingerId;
        Input::InjectPointer(true, Vector2(e.tfinger.x * r.width, (1.0f - e.tfinger.y) * r.height));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId != primaryFinger) break;
        primaryFinger = -1;
        Input::InjectPointer(false, Vector2(e.tfinger.x * r.width, (1.0f - e.tfinger.y) * r.height));
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == primaryFinger)
          Input::InjectPointerMove(Vector2(e.tfinger.x * r.width, (1.0f - e.tfinger.y) * r.height));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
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
