// Toggles and groups, the slider, and the scroll view, driven by the pointer.
#include <cmath>

#include "UITestSupport.hpp"

#include "engine/ui/Mask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

struct Tabs {
  ToggleGroup* group;
  std::vector<Toggle*> toggles;
};

Tabs MakeTabs(GameObject* canvas, std::vector<std::string>* log, bool allowSwitchOff = false) {
  auto* row = UITest::MakeRect("Tabs", canvas, {0, 0}, {900, 200});
  Tabs t{row->AddComponent<ToggleGroup>(), {}};
  t.group->allowSwitchOff = allowSwitchOff;
  for (int i = 0; i < 3; ++i) {
    auto* go = UITest::MakeImage("Tab" + std::to_string(i), row, {-300.0f + 300.0f * i, 0}, {250, 150});
    auto* check = UITest::MakeImage("Check", go, {0, 0}, {100, 100});
    auto* tg = go->AddComponent<Toggle>();
    tg->graphic = check->GetComponent<Graphic>();
    tg->SetGroup(t.group);
    tg->onValueChanged.AddListener([log, i](bool on) { log->push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.toggles.push_back(tg);
  }
  return t;
}

int CountOn(const Tabs& t) {
  int n = 0;
  for (auto* tg : t.toggles) n += tg->isOn();
  return n;
}

}  // namespace

TEST_F(UITest, TogglesInAGroupKeepExactlyOneOn) {
  auto* canvas = MakeCanvas();
  Tabs t = MakeTabs(canvas, &j);
  Frames(1);  // the group's Start turns the first on
  EXPECT_TRUE(t.toggles[0]->isOn());
  EXPECT_EQ(CountOn(t), 1);
  j.clear();

  Tap(Px(300, 0));
  EXPECT_TRUE(t.toggles[2]->isOn());
  EXPECT_EQ(CountOn(t), 1);
  // The one switched off hears of it before the one switched on.
  EXPECT_EQ(j, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_EQ(t.toggles[0]->graphic->fadeAlpha, 0.0f);
  EXPECT_EQ(t.toggles[2]->graphic->fadeAlpha, 1.0f);

  j.clear();
  Tap(Px(300, 0));  // clicking the one that is on leaves it on
  EXPECT_TRUE(t.toggles[2]->isOn());
  EXPECT_TRUE(j.empty());

  t.toggles[1]->SetIsOn(true);  // from code, the same rule
  EXPECT_EQ(CountOn(t), 1);
  EXPECT_TRUE(t.toggles[1]->isOn());

  t.toggles[0]->interactable = false;
  Tap(Px(-300, 0));
  EXPECT_TRUE(t.toggles[1]->isOn());
}

TEST_F(UITest, AGroupThatAllowsSwitchOffLetsTheLastOneGoOff) {
  auto* canvas = MakeCanvas();
  Tabs t = MakeTabs(canvas, &j, true);
  Frames(1);
  EXPECT_EQ(CountOn(t), 0);
  Tap(Px(0, 0));
  Tap(Px(0, 0));
  EXPECT_EQ(CountOn(t), 0);
  EXPECT_EQ(j, (std::vector<std::string>{"1+", "1-"}));
}

TEST_F(UITest, ASliderDragGivesWholeNumbersAlongItsTrack) {
  auto* canvas = MakeCanvas();
  // An age picker: 800 units wide, 6 to 90.
  auto* go = MakeImage("Age", canvas, {0, 0}, {800, 60});
  auto* fillArea = MakeRect("FillArea", go, {0, 0}, {0, 0});
  fillArea->GetComponent<RectTransform>()->Stretch();
  auto* fill = MakeImage("Fill", fillArea, {0, 0}, {0, 0});
  auto* s = go->AddComponent<Slider>();
  s->minValue = 6;
  s->maxValue = 90;
  s->wholeNumbers = true;
  s->fillRect = fill->GetComponent<RectTransform>();
  s->SetValueWithoutNotify(18);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // Track from canvas x -400 to 400: pressing at x maps to 6 + 84 * (x + 400) / 800.
  Drag(Px(-400 + 800 * 0.1f, 0), Px(-400 + 800 * 0.77f, 200), 9);
  ASSERT_FALSE(seen.empty());
  for (float v : seen) EXPECT_EQ(v, std::round(v)) << v;
  EXPECT_EQ(seen.front(), std::round(6 + 84 * 0.1f));
  EXPECT_EQ(s->value(), std::round(6 + 84 * 0.77f));  // moving off the track vertically still drags
  EXPECT_NEAR(s->fillRect->anchorMax.x, (s->value() - 6) / 84.0f, 1e-5f);
  // Past the ends it clamps.
  Drag(Px(0, 0), Px(700, 0));
  EXPECT_EQ(s->value(), 90.0f);
  s->SetValue(3.4f);
  EXPECT_EQ(s->value(), 6.0f);
  s->SetValue(40.6f);
  EXPECT_EQ(s->value(), 41.0f);
}

class ScrollTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* canvas = MakeCanvas();
    // A 400 x 400 viewport with a 400 x 1200 list, top aligned (pivot at its top).
    view = MakeImage("View", canvas, {0, 0}, {400, 400});
    view->AddComponent<Mask>();
    auto* content = MakeRect("Content", view, {0, 0}, {400, 1200});
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {0.5f, 1.0f};
    crt->pivot = {0.5f, 1.0f};
    for (int i = 0; i < 6; ++i) {
      auto* item = MakeImage("Item" + std::to_string(i), content, {0, 0}, {380, 180});
      auto* rt = item->GetComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
      rt->anchoredPosition = {0, -100.0f - 200.0f * i};
      auto* b = item->AddComponent<Button>();
      b->onClick.AddListener([this, i] { j.push_back("item" + std::to_string(i)); });
    }
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = false;
  }
  float ContentY() const { return scroll->content->anchoredPosition.y; }
  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ReportsAndSetsItsNormalisedPosition) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top shown
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(ContentY(), 800.0f);  // the bottom end shown
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(ContentY(), 600.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST_F(ScrollTest, ADragScrollsWithoutClickingAndInertiaCarriesOnThenStops) {
  // Drag up by 300 units (150 px) over the first item.
  Drag(Px(0, 100), Px(0, 400), 6, false);
  EXPECT_NEAR(ContentY(), 300.0f, 1e-3f);  // the content stays under the finger
  Release(Px(0, 400));
  EXPECT_TRUE(j.empty()) << "a drag is not a click";
  const float afterDrag = ContentY();
  EXPECT_GT(scroll->velocity.y, 0.0f);
  Frames(5);
  EXPECT_GT(ContentY(), afterDrag + 1.0f);  // still gliding
  Frames(300);
  EXPECT_EQ(scroll->velocity, Vector2(0.0f));
  const float rest = ContentY();
  EXPECT_LE(rest, 800.0f);
  Frames(10);
  EXPECT_EQ(ContentY(), rest);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - rest / 800.0f, 1e-4f);
}

TEST_F(ScrollTest, PulledPastTheEndItSpringsBackOrIsHeldByTheClamp) {
  Drag(Px(0, 0), Px(0, -300), 6, false);  // pull the top down by 600 units
  EXPECT_LT(ContentY(), 0.0f);
  EXPECT_GT(ContentY(), -600.0f);  // rubber band: less than the pointer moved
  Release(Px(0, -300));
  Frames(120);
  EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(Px(0, 0), Px(0, -300), 6, false);
  EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
  Release(Px(0, -300));
}

TEST_F(ScrollTest, ClipsHitsToTheViewportAndStillTapsItems) {
  // Item 3 lies at content y -700: 500 units below the viewport's top, so outside it.
  EXPECT_EQ(EventSystem::Raycast(Px(0, -500)).gameObject, nullptr);
  Tap(Px(0, 100));
  EXPECT_EQ(j, std::vector<std::string>{"item0"});
  scroll->SetVerticalNormalizedPosition(0.0f);  // now items 4 and 5 show
  j.clear();
  Tap(Px(0, 100));
  EXPECT_EQ(j, std::vector<std::string>{"item4"});
}
