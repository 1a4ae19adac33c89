// Pointer routing: which object receives press, click and drag.
#include "UITestSupport.hpp"

#include "engine/ui/ClickHandler.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

Button* MakeButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, std::vector<std::string>* log) {
  auto* go = UITest::MakeImage(name, parent, pos, size);
  auto* b = go->AddComponent<Button>();
  b->onClick.AddListener([log, name] { log->push_back(name); });
  return b;
}

}  // namespace

TEST_F(UITest, AClickReachesOnlyTheTopMostButton) {
  auto* canvas = MakeCanvas();
  MakeButton(canvas, "Below", {0, 0}, {400, 400}, &j);
  MakeButton(canvas, "Above", {100, 0}, {400, 400}, &j);  // later sibling: drawn over Below
  auto* over = MakeCanvas("Popup", 5);
  // Earlier in the scene but a higher sort order: on top of both.
  over->transform()->SetAsFirstSibling();
  MakeButton(over, "Popup", {-300, 0}, {200, 200}, &j);
  // A label over the top button does not take the click from it; an icon inside it passes the
  // click up to the button.
  auto* label = MakeRect("Label", canvas, {150, 0}, {100, 100});
  label->AddComponent<Text>()->text = "Go";
  MakeImage("Icon", canvas->transform()->Find("Above")->gameObject(), {0, 250}, {50, 50});

  struct Case {
    Vector2 at;
    const char* expect;
  } cases[] = {
      {Px(-150, 0), "Below"},   // only Below there
      {Px(50, 0), "Above"},     // both: the later sibling
      {Px(150, 0), "Above"},    // under the label
      {Px(100, 250), "Above"},  // on the icon child, outside the button's own rect
      {Px(-300, 0), "Popup"},   // over Below, but the popup canvas sorts higher
      {Px(0, 600), ""},         // nothing there
  };
  for (const Case& c : cases) {
    j.clear();
    Tap(c.at);
    EXPECT_EQ(j.size(), c.expect[0] ? 1u : 0u) << c.expect;
    if (!j.empty()) {
      EXPECT_EQ(j[0], c.expect);
    }
  }
}

TEST_F(UITest, ANonInteractableButtonIgnoresClicksButStillCoversWhatIsBelow) {
  auto* canvas = MakeCanvas();
  MakeButton(canvas, "Below", {0, 0}, {400, 400}, &j);
  Button* top = MakeButton(canvas, "Top", {0, 0}, {200, 200}, &j);
  top->interactable = false;
  Tap(Px(0, 0));
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(top->GetComponent<ui::Image>()->tint, top->disabledColor);
  top->interactable = true;
  Tap(Px(0, 0));
  EXPECT_EQ(j, std::vector<std::string>{"Top"});
}

TEST_F(UITest, AClickNeedsPressAndReleaseOnTheSameTarget) {
  auto* canvas = MakeCanvas();
  Button* a = MakeButton(canvas, "A", {-200, 0}, {200, 200}, &j);
  MakeButton(canvas, "B", {200, 0}, {200, 200}, &j);
  Press(Px(-200, 0));
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->GetComponent<ui::Image>()->tint, a->pressedColor);
  MoveTo(Px(200, 0));
  Release(Px(200, 0));
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(a->isPressed());
  EXPECT_EQ(a->GetComponent<ui::Image>()->tint, a->normalColor);
  // Sliding off and back onto the same button still clicks it.
  Press(Px(-200, 0));
  MoveTo(Px(0, 300));
  Release(Px(-210, 10));
  EXPECT_EQ(j, std::vector<std::string>{"A"});
}

TEST_F(UITest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
  auto* canvas = MakeCanvas();
  MakeButton(canvas, "Below", {0, 0}, {400, 400}, &j);
  Button* top = MakeButton(canvas, "Top", {0, 0}, {200, 200}, &j);
  top->gameObject()->SetActive(false);
  Tap(Px(0, 0));
  EXPECT_EQ(j, std::vector<std::string>{"Below"});
  j.clear();
  top->gameObject()->SetActive(true);
  top->GetComponent<ui::Image>()->SetEnabled(false);  // nothing to hit on the top one
  Tap(Px(0, 0));
  EXPECT_EQ(j, std::vector<std::string>{"Below"});
  j.clear();
  canvas->SetActive(false);
  Tap(Px(0, 0));
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UITest, PointerOverUIFollowsTheRawPointerWhichTheGameStillReads) {
  auto* canvas = MakeCanvas();
  MakeButton(canvas, "B", {0, 0}, {200, 200}, &j);
  Input::InjectPointer(true, Px(0, 0));
  Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_TRUE(Input::GetMouseButton(0));  // the UI took the press, the raw state is still there
  Input::InjectPointerMove(Px(0, 500));
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  Release(Px(0, 500));
}

TEST_F(UITest, ClickHandlerForwardsTheClickedObjectAlongsideOtherHandlers) {
  auto* canvas = MakeCanvas();
  auto* tile = MakeImage("Tile", canvas, {0, 0}, {200, 200});
  auto* toggle = tile->AddComponent<Toggle>();
  GameObject* clicked = nullptr;
  ClickHandler::Get(tile)->onClick = [&](GameObject* o) { clicked = o; };
  EXPECT_EQ(ClickHandler::Get(tile), tile->GetComponent<ClickHandler>());  // one per object
  Tap(Px(0, 0));
  EXPECT_EQ(clicked, tile);
  EXPECT_TRUE(toggle->isOn());  // every handler on the object got the click
}
