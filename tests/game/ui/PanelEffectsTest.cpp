// The panel transitions and the combo pop-up's digits, on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "effects/ComboEffect.hpp"
#include "engine/core/Core.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "track/ResMgr.hpp"
#include "GameComponents.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "ui/GameSprites.hpp"
#include "ui/UIEffect.hpp"

using namespace engine;

namespace {

// Starts a bare engine for each test, with just a canvas and the UIEffect object, so that
// transitions run without the game's scenes.
class PanelEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps log output quiet during the test; TearDown turns it on again.
    Debug::SetEcho(false);
    Engine::Get().Init();
    // SKID_ASSETS overrides the asset folder; otherwise it is "assets" relative to the working
    // directory.
    const char* env = std::getenv("SKID_ASSETS");
    Resources::SetRoot(env ? env : "assets");
    ui::RegisterUIComponents();
    RegisterGameComponents();
    // At this size the canvas scales by one half: the 600 by 800 panel below measures 300 by 400
    // on screen.
    ui::Screen::SetSize(540, 960);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>();
    GameObject::Create("UIEffect")->AddComponent<UIEffect>();
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    Debug::SetEcho(true);
  }
  // Steps whole frames of 1/60 s until game time reaches the end, so it can run over by up to a
  // frame. Game time must be moving, or the loop would not finish.
  static void Play(double seconds) {
    const double end = Time::time + seconds;
    while (Time::time < end) Engine::Get().Frame(1.0f / 60.0f);
  }
  // A panel by the convention: visible parts under child 0, parked at 9999 while hidden.
  GameObject* MakeParkedPanel() {
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<ui::RectTransform>()->Stretch();
    GameObject* shown = GameObject::Create("SetActive", panel->transform());
    shown->AddComponent<ui::RectTransform>()->sizeDelta = Vector2(600.0f, 800.0f);
    shown->AddComponent<ui::Image>();
    shown->SetActive(false);
    // The one-argument vector sets all three coordinates to 9999.
    panel->transform()->SetLocalPosition(Vector3(9999.0f));
    return panel;
  }
  GameObject* canvas = nullptr;
};

// Receives the fold-close completion the way a panel does.
class CloseListener : public Component {
  SKID_COMPONENT(CloseListener)
 public:
  void Awake() override {
    // The message carries the panel inside a std::any. Counting first and then passing it on to
    // UIEffect lets a test see both that the message came and that the panel was parked.
    RegisterMessage("PanelCloseEndMethod", [this](const std::any& a) {
      ++closes;
      UIEffect::PanelCloseEndMethod(UIEffect::PanelOf(a));
    });
    // Passed on without counting; closes tells of fold closes only.
    RegisterMessage("PanelFlyCloseEndMethod", [](const std::any& a) { UIEffect::PanelFlyCloseEndMethod(UIEffect::PanelOf(a)); });
  }
  int closes = 0;
};

TEST_F(PanelEffectsTest, FoldShowFromParkedStartsFlatAtTheCentreAndGrows) {
  GameObject* panel = MakeParkedPanel();
  GameObject* shown = panel->transform()->GetChild(0)->gameObject();
  UIEffect::Instance()->OnPanelFoldShowEffect(panel);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(panel->transform()->localPosition(), Vector3(0.0f));
  EXPECT_EQ(panel->transform()->localScale(), Vector3(1.0f, 0.0f, 1.0f));
  // The first frame drawn is a flat line on the screen, not the full panel.
  ui::Rect r = ui::RectTransform::NodeOf(shown).ScreenRect();
  EXPECT_FLOAT_EQ(r.height(), 0.0f);
  EXPECT_NEAR(r.width(), 300.0f, 0.5f);
  Play(0.15);
  // Half of the 0.3 s gives half the height. One frame is worth about 0.056 of scale, which the
  // tolerance of 0.06 just covers.
  EXPECT_NEAR(panel->transform()->localScale().y, 0.5f, 0.06f);  // linear over 0.3 s
  Play(0.2);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().y, 1.0f);
  EXPECT_NEAR(ui::RectTransform::NodeOf(shown).ScreenRect().height(), 400.0f, 0.5f);
}

TEST_F(PanelEffectsTest, FoldCloseFlattensThenParksThroughThePanelsOwnHandler) {
  GameObject* panel = MakeParkedPanel();
  auto* listener = panel->AddComponent<CloseListener>();
  UIEffect::Instance()->OnPanelFoldShowEffect(panel);
  Play(0.4);
  UIEffect::Instance()->OnPanelFoldCloseEffect(panel);
  // Halfway through the close: the completion message must not have come, and the content must
  // still be visible.
  Play(0.15);
  EXPECT_EQ(listener->closes, 0);
  EXPECT_TRUE(panel->transform()->GetChild(0)->gameObject()->activeSelf());
  Play(0.2);
  // Exactly one message per close. The handler it reaches is what hides the content and moves the
  // panel to 9999.
  EXPECT_EQ(listener->closes, 1);
  EXPECT_FALSE(panel->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_EQ(panel->transform()->localPosition(), Vector3(9999.0f));
  // Shown again, it starts from the flat line it was left as.
  UIEffect::Instance()->OnPanelFoldShowEffect(panel);
  EXPECT_EQ(panel->transform()->localPosition(), Vector3(0.0f));
  EXPECT_FLOAT_EQ(panel->transform()->localScale().y, 0.0f);
}

TEST_F(PanelEffectsTest, FlyShowSlidesInAndFlyCloseLeavesItAside) {
  GameObject* panel = MakeParkedPanel();
  panel->AddComponent<CloseListener>();
  // The fly transition comes in from the side, so the panel waits at x = 5000 on the centre line
  // and not at the usual parking place.
  panel->transform()->SetLocalPosition(Vector3(5000.0f, 0.0f, 0.0f));
  UIEffect::Instance()->OnPanelFlyShowEffect(panel);
  EXPECT_TRUE(panel->transform()->GetChild(0)->gameObject()->activeSelf());
  Play(0.35);
  EXPECT_NEAR(panel->transform()->localPosition().x, 0.0f, 1e-3f);
  LogCapture log;
  UIEffect::Instance()->OnPanelFlyCloseEffect(panel);
  Play(0.35);
  // Unlike a fold close, this leaves the panel at x = 5000, ready for the next fly show.
  EXPECT_NEAR(panel->transform()->localPosition().x, 5000.0f, 1e-3f);
  EXPECT_FALSE(panel->transform()->GetChild(0)->gameObject()->activeSelf());
  // The logged text means "child object hidden".
  EXPECT_TRUE(log.Contains("子物体隐藏"));
}

class ComboDigitsTest : public PanelEffectsTest {
 protected:
  // Loads a fresh pop-up on each call, so no test case sees digits set by an earlier one.
  ComboEffect* Pop() {
    GameObject* o = ResMgr::Instance()->LoadModel("UI/Combo");
    EXPECT_TRUE(o);
    return o ? o->GetComponent<ComboEffect>() : nullptr;
  }
  // The sprite shown by one digit place of a holder, with places counted from the left.
  static ComboEffect::SpritePtr At(const Ref<GameObject>& holder, int child) {
    return holder->transform()->GetChild(child)->gameObject()->GetComponent<ui::Image>()->sprite;
  }
};

TEST_F(ComboDigitsTest, DigitsGoToTheHolderOfTheirCountWithNarrowOnesAtTheEnds) {
  ComboEffect* probe = Pop();
  ASSERT_TRUE(probe);
  ASSERT_EQ(probe->numArray.size(), 10u);
  for (auto& s : probe->numArray) ASSERT_TRUE(s);
  ASSERT_TRUE(probe->oneLeft && probe->oneRight);
  // A reference into the probe's own array, so the probe has to outlive the cases. It does,
  // because no frame runs in this test and the pop-up cannot time out.
  const auto& n = probe->numArray;
  // A leading one takes the sprite with its ink at the right edge and a trailing one that with its
  // ink at the left, which draws narrow ones close to their neighbour. So 11 is R then L, while a
  // lone 1 uses the plain digit.
  const auto L = probe->oneLeft, R = probe->oneRight;
  struct Case {
    int num;
    int holder;  // 0 one, 1 two, 2 three, 3 three with the fixed middle one
    // Child index and expected sprite. For 111 and 913 child 1 is left out, since the holder with
    // the fixed middle one needs no sprite there.
    std::vector<std::pair<int, ComboEffect::SpritePtr>> images;
  };
  const std::vector<Case> cases = {
      {7, 0, {{0, n[7]}}},
      {1, 0, {{0, n[1]}}},
      {11, 1, {{0, R}, {1, L}}},
      {40, 1, {{0, n[4]}, {1, n[0]}}},
      {101, 2, {{0, R}, {1, n[0]}, {2, L}}},
      {250, 2, {{0, n[2]}, {1, n[5]}, {2, n[0]}}},
      {111, 3, {{0, R}, {2, L}}},
      {913, 3, {{0, n[9]}, {2, n[3]}}},
  };
  for (const Case& c : cases) {
    ComboEffect* pop = Pop();
    ASSERT_TRUE(pop);
    // The order must match the numbers used in Case::holder.
    const Ref<GameObject> holders[4] = {pop->oneNum, pop->twoNum, pop->ThreeNum, pop->ThreeNumWithOneInMiddle};
    ASSERT_EQ(At(holders[3], 1), n[1]) << "the template's fixed middle one is the digit one";
    pop->OnShowNumMethod(c.num);
    // Just the chosen holder may stay active, or two numbers would be drawn over each other.
    for (int h = 0; h < 4; ++h) EXPECT_EQ(holders[h]->activeSelf(), h == c.holder) << c.num << " holder " << h;
    for (const auto& [child, sprite] : c.images) EXPECT_EQ(At(holders[c.holder], child), sprite) << c.num << " child " << child;
    EXPECT_EQ(At(holders[3], 1), n[1]) << "the fixed one is never set";
  }
}

TEST_F(ComboDigitsTest, DigitsAreDrawnOnlyWhenUploadedWithTheirInkWhereItBelongs) {
  // Ink columns of the white digit in its 96 pixel wide cell: centred, or hugging an edge
  // 10 pixels in.
  struct Case {
    const char* name;
    // The leftmost and rightmost columns that hold ink.
    int first, last;  // -1: not checked
    bool centred;
  } cases[] = {{"UI/ComboDigit8", -1, -1, true},
               {"UI/ComboDigit1", -1, -1, true},
               {"UI/ComboDigitOneLeft", 10, -1, false},
               {"UI/ComboDigitOneRight", -1, 85, false}};
  std::vector<ComboEffect::SpritePtr> sprites;
  for (const Case& c : cases) {
    sprites.push_back(GameSprites::Get(c.name));
    ASSERT_TRUE(sprites.back() && sprites.back()->texture) << c.name;
    // No pixels in memory yet: fetching a sprite must not draw its digit. This part is checked
    // even where no graphics device can be made.
    EXPECT_EQ(sprites.back()->texture->CpuBytes(), 0u) << c.name << ": drawn before anything shows it";
  }
  std::string error;
  auto device = CreateGraphicsDevice({DeviceKind::Surfaceless, 96, 128}, &error);
  if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
  Renderer renderer(*device);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    renderer.BeginFrame();
    // An empty camera pass that clears to black, so that white pixels can come only from the
    // digit.
    CameraView cam;
    cam.clearColor = {0, 0, 0, 1};
    renderer.BeginCamera(cam);
    renderer.EndCamera();
    // The quad fills the 96 by 128 target, so a column of the picture read back is a column of the
    // digit's cell.
    renderer.DrawUIQuad({0, 0, 96, 128}, {1, 1, 1, 1}, sprites[i]->texture.get(), {0, 1, 1, 0});
    renderer.EndFrame();
    engine::Image img;
    ASSERT_TRUE(renderer.ReadPixels(img));
    // Starts with an empty range, first beyond the right edge and last before the left, so the
    // first white pixel sets both.
    int white = 0, first = img.width, last = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.At(x, y).r >= 240) {
          ++white;
          first = std::min(first, x);
          last = std::max(last, x);
        }
    // Also makes sure that first and last were really set before they are compared.
    ASSERT_GT(white, 200) << c.name << ": no digit drawn";
    if (c.first >= 0) {
      EXPECT_NEAR(first, c.first, 3) << c.name;
    }
    if (c.last >= 0) {
      EXPECT_NEAR(last, c.last, 3) << c.name;
    }
    if (c.centred) {
      // Centred ink has equal margins, so first + last is 95 in a 96 pixel cell, for example 30
      // and 65. A shift of one pixel changes the sum by two, so the tolerance allows about three
      // pixels.
      EXPECT_NEAR(first + last, img.width - 1, 6) << c.name << " ink from " << first << " to " << last;
    }
    EXPECT_EQ(sprites[i]->texture->CpuBytes(), 0u) << c.name << ": pixels kept after the upload";
  }
}

TEST_F(ComboDigitsTest, ThousandOrMoreChangesNothingAndSaysSo) {
  ComboEffect* pop = Pop();
  ASSERT_TRUE(pop);
  const auto before = At(pop->oneNum, 0);
  LogCapture log;
  pop->OnShowNumMethod(1000);
  // The logged text means "error, the value exceeds 1000".
  EXPECT_TRUE(log.Contains("错误！！！数值超出1000了"));
  // All four holders are active in the untouched template, so finding them still active shows that
  // none was chosen.
  for (const Ref<GameObject>& h : {pop->oneNum, pop->twoNum, pop->ThreeNum, pop->ThreeNumWithOneInMiddle})
    EXPECT_TRUE(h->activeSelf());
  EXPECT_EQ(At(pop->oneNum, 0), before);
}

TEST_F(ComboDigitsTest, PopUpGrowsOutOfTheScreenAndGoes) {
  ComboEffect* pop = Pop();
  ASSERT_TRUE(pop);
  // A Ref becomes empty when its object is destroyed, which the last check relies on; the plain
  // pointer could not tell.
  Ref<GameObject> obj = pop->gameObject();
  Engine::Get().Frame(1.0f / 60.0f);  // Start: scale from 2
  EXPECT_GT(obj->transform()->localScale().x, 1.5f);
  Play(0.35);
  EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 1.0f);
  Play(0.4);
  // About 0.77 s after it was loaded, the pop-up has removed itself.
  EXPECT_FALSE(obj);
}

}  // namespace
