/*
 * Checks how a game picture is fitted into a window whose shape is outside the permitted range,
 * and how a window point is turned into a picture point. Both use the aspect range held as static
 * state in ScreenFit, which the fixture sets before each test and clears afterwards.
 */
#include "engine/core/ScreenFit.hpp"

#include <gtest/gtest.h>

#include <vector>

using engine::FitRect;
using engine::ScreenFit;
using engine::Vector2;

namespace {

class ScreenFitTest : public ::testing::Test {
 protected:
  // Width over height, from 0.45 for the tallest picture to 0.75 for the widest.
  void SetUp() override { ScreenFit::SetAspectRange(9.0f / 20.0f, 3.0f / 4.0f); }
  void TearDown() override { ScreenFit::SetAspectRange(0, 0); }
};

TEST_F(ScreenFitTest, OddWindowsGetBarsAndPhoneShapesFillTheWindow) {
  struct Case {
    int w, h;
    FitRect picture;
  };
  // 900x600 is too wide: 600 * 0.75 = 450 wide, with bars of (900 - 450) / 2 = 225. 400x1000 is
  // too tall: 400 / 0.45 rounds to 889 high, and the top bar of 55.5 is cut to 55.
  const std::vector<Case> cases = {
      {1080, 1920, {0, 0, 1080, 1920}},   // 9:16
      {1080, 2340, {0, 0, 1080, 2340}},   // 9:19.5
      {1080, 2400, {0, 0, 1080, 2400}},   // 9:20, the tallest kept whole
      {1536, 2048, {0, 0, 1536, 2048}},   // 3:4, the widest
      {900, 600, {225, 0, 450, 600}},     // a landscape window: pillarboxed to 3:4
      {1920, 1920, {240, 0, 1440, 1920}},
      {801, 600, {175, 0, 450, 600}},     // an odd bar width: the picture keeps its shape
      {400, 1000, {0, 55, 400, 889}},     // taller than 9:20: letterboxed
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(ScreenFit::For(c.w, c.h), c.picture);
  }
  // A range of zeros lifts the limits, so the same landscape window is now filled.
  ScreenFit::SetAspectRange(0, 0);
  EXPECT_EQ(ScreenFit::For(900, 600), (FitRect{0, 0, 900, 600}));
}

TEST_F(ScreenFitTest, PointsOnTheBarsAreOutsideAndPicturePointsMoveToItsCorner) {
  struct Case {
    int w, h;
    Vector2 window;
    bool onPicture;
    Vector2 game;
  };
  // Left and top edges belong to the picture, right and bottom ones do not: with the picture at
  // 225 and 450 wide, x = 225 is on it and 675 is off. The point is converted even on a bar, as
  // 224.5 - 225 = -0.5 shows.
  const std::vector<Case> cases = {
      {900, 600, {450, 300}, true, {225, 300}},
      {900, 600, {225, 0}, true, {0, 0}},
      {900, 600, {674.5f, 599.5f}, true, {449.5f, 599.5f}},
      {900, 600, {224.5f, 300}, false, {-0.5f, 300}},
      {900, 600, {675, 300}, false, {450, 300}},
      {900, 600, {20, 580}, false, {-205, 580}},
      {400, 1000, {200, 54.5f}, false, {200, -0.5f}},
      {400, 1000, {200, 55}, true, {200, 0}},
      {400, 1000, {200, 944}, false, {200, 889}},
      {540, 960, {10, 10}, true, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.window.x) + "," +
                 std::to_string(c.window.y));
    Vector2 game;
    EXPECT_EQ(ScreenFit::ToGame(c.w, c.h, c.window, game), c.onPicture);
    EXPECT_FLOAT_EQ(game.x, c.game.x);
    EXPECT_FLOAT_EQ(game.y, c.game.y);
  }
}

}  // namespace
