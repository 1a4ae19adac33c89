// The pointer through a window of any shape: presses on the bars around the game's picture are
// dropped with their releases; everything else arrives in the picture's pixels.
#include "engine/platform/SdlEvents.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/ScreenFit.hpp"

namespace {
using engine::Input;
using engine::ScreenFit;

// x, y in window pixels from the top-left, as SDL reports them.
SDL_Event Mouse(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Unlike the mouse helpers, x and y are fractions of the window, as SDL reports touches: 0.9 of
// 900 is pixel 810, right of a picture that ends at 675.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // One fixed id, so that a release belongs to the press before it.
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the event queue is started. There is no window, which is why the tests hand the window
    // size to PollSdlEvents themselves.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Width over height is held between 0.45 and 0.75. 900 x 600 is 1.5, so the picture is 600 *
    // 0.75 = 450 wide; 400 x 1000 is 0.4, so it is 400 / 0.45 = 889 high; 540 x 960 is 0.5625 and
    // fills the window.
    ScreenFit::SetAspectRange(9.0f / 20.0f, 3.0f / 4.0f);
    Input::Reset();
  }
  void TearDown() override {
    // The aspect range and the input state are static and outlive the fixture, so they are put
    // back for whatever test runs next in this process.
    ScreenFit::SetAspectRange(0, 0);
    Input::Reset();
    SDL_Quit();
  }
};

TEST_F(SdlEventsTest, PressesOnTheBarsAreDroppedAndTheRestLandInThePicture) {
  struct Step {
    SDL_Event event;
    // down and up are true only in the frame of the change, while held lasts from press to
    // release.
    bool down, held, up;
    float x, y;  // the pointer afterwards, picture pixels from the bottom-left
  };
  struct Case {
    const char* name;
    int w, h;
    std::vector<Step> steps;
  };
  // 900 x 600 shows a 450 x 600 picture from x = 225; 400 x 1000 a 400 x 889 one from y = 55.
  const std::vector<Case> cases = {
      {"a click on the left bar does nothing", 900, 600,
       {{Mouse(true, 100, 300), false, false, false, 0, 0}, {Mouse(false, 100, 300), false, false, false, 0, 0}}},
      {"a click on the picture, released on a bar", 900, 600,
       {{Mouse(true, 450, 100), true, true, false, 225, 500},
        {Motion(700, 100), false, true, false, 475, 500},
        {Mouse(false, 700, 100), false, false, true, 475, 500}}},
      {"a finger on the right bar, then on the picture", 900, 600,
       {{Finger(SDL_FINGERDOWN, 0.9f, 0.5f), false, false, false, 0, 0},
        {Finger(SDL_FINGERUP, 0.9f, 0.5f), false, false, false, 0, 0},
        {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), true, true, false, 225, 300},
        {Finger(SDL_FINGERUP, 0.5f, 0.5f), false, false, true, 225, 300}}},
      {"a click on the bar above a letterboxed picture", 400, 1000,
       {{Mouse(true, 200, 20), false, false, false, 0, 0}, {Mouse(false, 200, 20), false, false, false, 0, 0}}},
      {"a click at the letterboxed picture's top edge", 400, 1000,
       {{Mouse(true, 200, 57), true, true, false, 200, 888}, {Mouse(false, 200, 57), false, false, true, 200, 888}}},
      {"a phone-shaped window has no bars", 540, 960,
       {{Mouse(true, 5, 5), true, true, false, 5, 955}, {Mouse(false, 5, 5), false, false, true, 5, 955}}},
  };
  // The expected positions take off the bar and flip y. A click at (450, 100) in 900 x 600 gives
  // 450 - 225 = 225 and 600 - 100 = 500. Dragged to x = 700 it gives 475, past the 450-wide
  // picture: a press that began inside is followed without clamping. At y = 57 in 400 x 1000 the
  // result is 1000 - 57 - 55 = 888.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the pointer back at 0, 0, the position a dropped press must leave unchanged.
    Input::Reset();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      // SDL_PushEvent wants a non-const pointer and the case table is const, hence the copy.
      SDL_Event e = c.steps[i].event;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      engine::PollSdlEvents(c.w, c.h);
      // Has to follow the poll: the events just delivered become this frame's down, held and up
      // states.
      Input::BeginFrame();
      EXPECT_EQ(Input::GetMouseButtonDown(0), c.steps[i].down);
      EXPECT_EQ(Input::GetMouseButton(0), c.steps[i].held);
      EXPECT_EQ(Input::GetMouseButtonUp(0), c.steps[i].up);
      EXPECT_FLOAT_EQ(Input::mousePosition().x, c.steps[i].x);
      EXPECT_FLOAT_EQ(Input::mousePosition().y, c.steps[i].y);
    }
  }
}

}  // namespace
