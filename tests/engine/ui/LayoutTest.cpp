// Canvas scaling, rect layout through the parent chain, and parking and folding panels.
#include "UITestSupport.hpp"

using namespace engine;
using namespace engine::ui;

TEST(CanvasScaler, MatchesWidthOrHeightOrABlendOfBoth) {
  CanvasScaler s;  // 1080 x 1920
  struct Case {
    int w, h;
    float match, factor;
  } cases[] = {
      {540, 960, 0.0f, 0.5f},      // same shape: any match
      {540, 960, 1.0f, 0.5f},
      {1080, 1440, 0.0f, 1.0f},    // wider than the reference: width wins with match 0
      {1080, 1440, 1.0f, 0.75f},   // height wins with match 1
      {1080, 1440, 0.5f, 0.8660254f},  // geometric mean of 1 and 0.75
      {2160, 1920, 0.5f, 1.4142135f},
  };
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.factor, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UITest, RectsFollowAnchorsPivotsAndTheParentChain) {
  auto* canvas = MakeCanvas();  // 1080 x 1920 units on 540 x 960 pixels
  auto* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0});
  auto* prt = panel->GetComponent<RectTransform>();
  prt->anchorMin = {0.0f, 0.5f};
  prt->anchorMax = {1.0f, 1.0f};
  prt->sizeDelta = {-100, -200};  // 50 units margin left and right, 100 top and bottom
  EXPECT_NEAR(prt->WorldRect().xMin, 25.0f, 1e-4f);
  EXPECT_NEAR(prt->WorldRect().xMax, 515.0f, 1e-4f);
  EXPECT_NEAR(prt->WorldRect().yMin, 530.0f, 1e-4f);
  EXPECT_NEAR(prt->WorldRect().yMax, 910.0f, 1e-4f);

  struct Case {
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expect;  // screen pixels
  } cases[] = {
      // centred in the panel (centre 270, 720)
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 695, 320, 745}},
      // top-right corner, pivot top-right, 20 units in
      {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, {455, 850, 505, 900}},
      // stretched across the bottom edge, 60 units tall, pivot at the bottom
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {25, 530, 515, 560}},
      // left half, full height
      {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {25, 530, 270, 910}},
  };
  for (const Case& c : cases) {
    auto* go = MakeRect("Child", panel, c.pos, c.size);
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    const Rect r = rt->WorldRect();
    EXPECT_NEAR(r.xMin, c.expect.xMin, 1e-3f);
    EXPECT_NEAR(r.yMin, c.expect.yMin, 1e-3f);
    EXPECT_NEAR(r.xMax, c.expect.xMax, 1e-3f);
    EXPECT_NEAR(r.yMax, c.expect.yMax, 1e-3f);
    Destroy(go);
  }
  Frames(1);

  // Matching height on a wide screen: 0.75 px per unit, so the canvas is 1440 units wide.
  Screen::SetSize(1080, 1440);
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(prt->WorldRect().width(), (1440.0f - 100.0f) * 0.75f, 1e-3f);
  EXPECT_NEAR(prt->WorldRect().yMax, 1440.0f - 100.0f * 0.75f, 1e-3f);
}

TEST_F(UITest, LocalPositionParksAPanelAndLocalScaleFoldsIt) {
  auto* canvas = MakeCanvas();
  auto* panel = MakeImage("Panel", canvas, {0, 0}, {800, 1000});
  auto* button = MakeImage("Button", panel, {0, -300}, {300, 120});
  const Rect shown = button->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(shown.center().y, 480.0f - 150.0f, 1e-3f);

  panel->transform()->SetLocalPosition({9999, 9999, 9999});
  EXPECT_GT(button->GetComponent<RectTransform>()->WorldRect().xMin, 540.0f);
  EXPECT_EQ(EventSystem::Raycast(Px(0, -300)).gameObject, nullptr);
  panel->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(EventSystem::Raycast(Px(0, -300)).gameObject, button);

  // Folding: scale y about the panel's pivot squeezes the children towards its centre line.
  panel->transform()->SetLocalScale({1, 0.5f, 1});
  const Rect half = button->GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(half.center().y, 480.0f - 75.0f, 1e-3f);
  EXPECT_NEAR(half.height(), 30.0f, 1e-3f);
  EXPECT_NEAR(half.width(), shown.width(), 1e-3f);
  panel->transform()->SetLocalScale({1, 0, 1});
  EXPECT_TRUE(button->GetComponent<RectTransform>()->WorldRect().Empty());
  EXPECT_EQ(EventSystem::Raycast(Px(0, 0)).gameObject, nullptr);
}
