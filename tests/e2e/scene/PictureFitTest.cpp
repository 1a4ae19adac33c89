// The game in a landscape desktop window: its portrait picture sits between two bars, and a
// click goes where the player sees it. START starts a run; the same click on a bar does nothing.
#include <SDL.h>

#include "GameScene.hpp"
#include "engine/core/ScreenFit.hpp"
#include "engine/platform/SdlEvents.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "ui/ScreenMatch.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace e2e;

namespace {

constexpr int kWindowW = 900, kWindowH = 600;

class PictureFitTest : public GameScene {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    UsePortraitScreen();
    const FitRect picture = ScreenFit::For(kWindowW, kWindowH);
    ui::Screen::SetSize(picture.width, picture.height);  // as the game sets it for its window
    GameScene::SetUp();
  }
  void TearDown() override {
    GameScene::TearDown();
    ScreenFit::SetAspectRange(0, 0);
    ui::Screen::SetSize(1080, 1920);
    SDL_Quit();
  }
  // A click at window pixels (from the top-left), delivered as the main loop does.
  static void Click(int x, int y) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      PollSdlEvents(kWindowW, kWindowH);
      Frame();
    }
  }
};

TEST_F(PictureFitTest, StartInAPillarboxedWindowStartsAndTheBarBesideItDoesNothing) {
  Global* g = Global::Instance();
  ASSERT_TRUE(PlayUntil([&] { return g->CanStartGame; }, 5.0));
  Play(0.5);
  StartPanel* home = StartPanel::Instance();
  ASSERT_TRUE(home && home->IsShown());
  const FitRect picture = ScreenFit::For(kWindowW, kWindowH);
  ASSERT_EQ(picture.x, 225);
  // START's centre in the picture (from its bottom-left), then in the window (from the top-left).
  const Vector2 start = ui::RectTransform::NodeOf(home->startButton()->gameObject()).ScreenRect().center();
  const int x = picture.x + static_cast<int>(start.x), y = kWindowH - static_cast<int>(start.y);

  for (int bar : {40, picture.x - 2, picture.x + picture.width + 1, kWindowW - 5}) {
    SCOPED_TRACE(bar);
    Click(bar, y);
    Play(0.5);
    EXPECT_TRUE(home->IsShown());
    EXPECT_FALSE(g->IsStartGame);
  }
  Click(x, y);
  EXPECT_TRUE(PlayUntil([&] { return g->IsStartGame; }, 10.0));
  EXPECT_FALSE(home->IsShown());
}

}  // namespace
