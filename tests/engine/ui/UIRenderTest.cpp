// Draws canvases for real (EGL surfaceless, llvmpipe) and checks the pixels.
#include <cmath>
#include <filesystem>
#include <functional>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "FontTestSupport.hpp"
#include "UITestSupport.hpp"

#include "engine/core/Resources.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasDraw.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kW = 540, kH = 960;

struct Neon {
  static constexpr Color kCyan{0.1f, 0.95f, 1.0f, 1.0f};
  static constexpr Color kMagenta{1.0f, 0.2f, 0.75f, 1.0f};
  static constexpr Color kOrange{1.0f, 0.55f, 0.1f, 1.0f};
  static constexpr Color kLime{0.45f, 1.0f, 0.3f, 1.0f};
  static constexpr Color kPanel{0.05f, 0.06f, 0.13f, 0.82f};
  static constexpr Color kBack{0.015f, 0.015f, 0.04f, 1.0f};
};

class UIRenderTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    std::string error;
    device = CreateGraphicsDevice({DeviceKind::Surfaceless, kW, kH}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    renderer = std::make_unique<Renderer>(*device);
    Resources::SetRoot(fonttest::AssetPath(""));
    Screen::SetSize(kW, kH);
  }
  void TearDown() override {
    renderer.reset();
    device.reset();
    UITest::TearDown();
  }

  engine::Image Render() {
    renderer->BeginFrame();
    DrawCanvases(renderer.get(), kW, kH);
    renderer->EndFrame();
    engine::Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  }

  // Pixel at a screen point given bottom-left based, as the UI lays out.
  static glm::u8vec4 At(const engine::Image& img, Vector2 p) {
    return img.At(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  }
  static std::string Out(const std::string& name) {
    std::filesystem::create_directories(fonttest::OutputPath("ui_out"));
    return fonttest::OutputPath("ui_out/" + name);
  }

  ui::Image* Box(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color c,
                 const char* sprite = nullptr, ui::Image::Type type = ui::Image::Type::Simple) {
    auto* img = MakeImage(name, parent, pos, size)->GetComponent<ui::Image>();
    img->color = c;
    if (sprite) img->SetSprite(sprite);
    img->type = type;
    return img;
  }
  Text* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& s, float fontSize,
              Color c, TextAnchor a = TextAnchor::MiddleCenter, bool bold = false) {
    auto* t = MakeRect(name, parent, pos, size)->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = a;
    t->bold = bold;
    return t;
  }

  std::unique_ptr<GraphicsDevice> device;
  std::unique_ptr<Renderer> renderer;
};

bool Near(glm::u8vec4 p, glm::ivec3 want, int tol) {
  return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol;
}

}  // namespace

TEST_F(UIRenderTest, RadialFillCoversTheSweptSectorOnly) {
  auto* canvas = MakeCanvas();
  Box(canvas, "Back", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
  ui::Image* ring = Box(canvas, "Fill", {0, 0}, {800, 800}, {1, 1, 1, 1});
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  // Quadrant centres, from the image's centre (270, 480) 100 px out.
  const Vector2 tr{370, 580}, tl{170, 580}, bl{170, 380}, br{370, 380};
  struct Case {
    float amount;
    int origin;
    bool clockwise;
    bool tr, tl, bl, br;
  } cases[] = {
      {0.25f, ui::Image::Origin360Top, true, true, false, false, false},
      {0.25f, ui::Image::Origin360Top, false, false, true, false, false},
      {0.5f, ui::Image::Origin360Bottom, false, true, false, false, true},  // up the right side
      {0.75f, ui::Image::Origin360Right, true, false, true, true, true},
      {0.0f, ui::Image::Origin360Top, true, false, false, false, false},
      {1.0f, ui::Image::Origin360Left, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    ring->fillAmount = c.amount;
    ring->fillOrigin = c.origin;
    ring->fillClockwise = c.clockwise;
    engine::Image img = Render();
    const bool want[4] = {c.tr, c.tl, c.bl, c.br};
    const Vector2 at[4] = {tr, tl, bl, br};
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(At(img, at[q]).r > 200, want[q]) << "amount " << c.amount << " origin " << c.origin << " quadrant " << q;
  }
  // The sweep edge is a straight line from the centre: at 0.125 clockwise from the top the edge
  // runs to the top-right corner, so a point just left of that diagonal is in, just right is out.
  ring->fillAmount = 0.125f;
  ring->fillOrigin = ui::Image::Origin360Top;
  ring->fillClockwise = true;
  engine::Image img = Render();
  EXPECT_GT(At(img, {270 + 150 - 8, 480 + 150}).r, 200);
  EXPECT_LT(At(img, {270 + 150 + 8, 480 + 150}).r, 50);
  img.SavePng(Out("radial_eighth.png"));
}

TEST_F(UIRenderTest, SampleScreenDrawsTextShapesAClippedListAndWidgets) {
  auto* canvas = MakeCanvas();
  Box(canvas, "Back", {0, 0}, {1080, 1920}, Neon::kBack);
  // Header.
  Text* title = Label(canvas, "Title", {0, 760}, {1000, 200}, "SKIDLINE", 150, Neon::kCyan, TextAnchor::MiddleCenter, true);
  Label(canvas, "Sub", {0, 640}, {1000, 80}, "one touch · drift through the neon", 44, {0.8f, 0.85f, 1.0f, 0.9f});
  Label(canvas, "Small", {0, 580}, {1000, 50}, "Best 12,345   Diamonds 678   继续 (fallback boxes)", 28,
        {0.6f, 0.65f, 0.8f, 1.0f});

  // Revive card: a translucent sliced panel with an outline, the countdown ring, its number.
  auto* card = Box(canvas, "Card", {0, 190}, {960, 660}, Neon::kPanel, "UI/RoundedPanel", ui::Image::Type::Sliced)->gameObject();
  Box(card, "Outline", {0, 0}, {960, 660}, {Neon::kMagenta.r, Neon::kMagenta.g, Neon::kMagenta.b, 0.9f},
      "UI/RoundedPanelOutline", ui::Image::Type::Sliced);
  Box(card, "RingBack", {-220, 0}, {380, 380}, {1, 1, 1, 0.12f}, "UI/Ring");
  ui::Image* ring = Box(card, "Ring", {-220, 0}, {380, 380}, Neon::kOrange, "UI/Ring");
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->fillOrigin = ui::Image::Origin360Top;
  ring->fillAmount = 0.7f;
  Label(card, "Count", {-220, 0}, {300, 300}, "7", 170, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
  Label(card, "Ask", {200, 150}, {460, 120}, "Continue?", 72, {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
  Label(card, "Body", {200, 10}, {440, 150}, "Watch a short clip to keep your run going.", 34,
        {0.75f, 0.8f, 0.95f, 1}, TextAnchor::MiddleCenter);
  auto* go = Box(card, "Go", {200, -190}, {380, 130}, Neon::kLime, "UI/RoundedPanel", ui::Image::Type::Sliced)->gameObject();
  go->AddComponent<Button>();
  Label(go, "Label", {0, 0}, {380, 130}, "REVIVE", 56, {0.02f, 0.08f, 0.03f, 1}, TextAnchor::MiddleCenter, true);

  // Settings row: two toggles and an age slider.
  auto* settings = Box(canvas, "Settings", {0, -310}, {960, 300}, Neon::kPanel, "UI/RoundedPanel", ui::Image::Type::Sliced)->gameObject();
  const char* names[2] = {"Sound", "Vibrate"};
  Toggle* toggles[2];
  for (int i = 0; i < 2; ++i) {
    const float x = -240.0f + 480.0f * i;
    Label(settings, std::string(names[i]) + "Label", {x - 80, 70}, {220, 80}, names[i], 44, {0.85f, 0.9f, 1, 1},
          TextAnchor::MiddleLeft);
    auto* back = Box(settings, std::string(names[i]), {x + 120, 70}, {160, 80}, {0.4f, 0.45f, 0.6f, 1}, "UI/ToggleOff");
    ui::Image* on = Box(back->gameObject(), "On", {0, 0}, {160, 80}, Neon::kCyan, "UI/ToggleOn");
    toggles[i] = back->gameObject()->AddComponent<Toggle>();
    toggles[i]->graphic = on;
    toggles[i]->SetIsOn(i == 0);
  }
  Label(settings, "AgeLabel", {-330, -70}, {220, 80}, "Age 30", 40, {0.85f, 0.9f, 1, 1}, TextAnchor::MiddleLeft);
  auto* track = Box(settings, "Age", {90, -70}, {560, 24}, {1, 1, 1, 0.15f}, "UI/RoundedPanel", ui::Image::Type::Sliced);
  auto* fill = Box(track->gameObject(), "Fill", {0, 0}, {0, 0}, Neon::kMagenta, "UI/RoundedPanel", ui::Image::Type::Sliced);
  fill->GetComponent<RectTransform>()->Stretch();
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->minValue = 6;
  slider->maxValue = 90;
  slider->wholeNumbers = true;
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->SetValue(30);

  // A level list scrolled half a row so the viewport's bottom edge cuts a row.
  auto* view = Box(canvas, "List", {0, -720}, {960, 420}, Neon::kPanel, "UI/RoundedPanel", ui::Image::Type::Sliced)->gameObject();
  view->AddComponent<Mask>();
  auto* content = MakeRect("Content", view, {0, 0}, {960, 6 * 150.0f});
  auto* crt = content->GetComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = {0.5f, 1.0f};
  crt->pivot = {0.5f, 1.0f};
  const Color rows[3] = {Neon::kCyan, Neon::kMagenta, Neon::kOrange};
  for (int i = 0; i < 6; ++i) {
    auto* row = Box(content, "Row" + std::to_string(i), {0, 0}, {900, 130}, {0.08f, 0.1f, 0.2f, 1}, "UI/RoundedPanel",
                    ui::Image::Type::Sliced);
    auto* rt = row->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->anchoredPosition = {0, -75.0f - 150.0f * i};
    Box(row->gameObject(), "Stripe", {-420, 0}, {24, 100}, rows[i % 3], "UI/RoundedPanel", ui::Image::Type::Sliced);
    Label(row->gameObject(), "Name", {-20, 0}, {680, 100}, "Level " + std::to_string(i + 1), 50, {0.9f, 0.95f, 1, 1},
          TextAnchor::MiddleLeft);
    Box(row->gameObject(), "Star", {360, 0}, {90, 90}, {1.0f, 0.85f, 0.2f, 1}, "UI/Star");
  }
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = crt;
  scroll->horizontal = false;
  scroll->SetVerticalNormalizedPosition(1.0f - 150.0f / (900.0f - 420.0f));  // one row down

  engine::Image img = Render();
  img.SavePng(Out("sample_ui.png"));

  // Text is present where laid out: the title's rect holds many cyan pixels, in more than one
  // glyph column, and its surroundings are background.
  const Rect tr = title->GetComponent<RectTransform>()->WorldRect();
  int cyan = 0, columns = 0;
  for (int x = static_cast<int>(tr.xMin); x < static_cast<int>(tr.xMax); ++x) {
    bool any = false;
    for (int y = static_cast<int>(tr.yMin); y < static_cast<int>(tr.yMax); ++y) {
      auto p = At(img, {float(x), float(y)});
      if (p.g > 150 && p.b > 150 && p.r < 120) {
        ++cyan;
        any = true;
      }
    }
    columns += any;
  }
  EXPECT_GT(cyan, 1500);
  EXPECT_GT(columns, 200);
  EXPECT_LT(columns, static_cast<int>(tr.width()) - 20);  // gaps between letters and at the ends
  EXPECT_TRUE(Near(At(img, {10, 950}), {4, 4, 10}, 3));

  // The panel: the dark translucent colour over the background, away from anything on it.
  const Vector2 inCard = Px(430, 190 + 300);
  const glm::ivec3 panel{static_cast<int>(std::lround((0.05f * 0.82f + 0.015f * 0.18f) * 255)),
                         static_cast<int>(std::lround((0.06f * 0.82f + 0.015f * 0.18f) * 255)),
                         static_cast<int>(std::lround((0.13f * 0.82f + 0.04f * 0.18f) * 255))};
  EXPECT_TRUE(Near(At(img, inCard), panel, 4)) << glm::to_string(glm::ivec4(At(img, inCard)));
  // Sliced: the corner stays round (its very corner is background) at any panel size.
  EXPECT_TRUE(Near(At(img, Px(-480 + 2, 190 + 330 - 2)), {4, 4, 10}, 4));

  // The ring: orange on the swept 70 %, dim where it is empty (the last 30 % before the top).
  const float ringR = 380 * 0.43f * 0.5f;  // ring radius in px (texture: 0.43 of the side)
  const Vector2 c = Px(-220, 190);
  auto onRing = [&](float deg) {  // degrees clockwise from the top
    const float r = deg * math::kDeg2Rad;
    return At(img, c + Vector2(std::sin(r), std::cos(r)) * ringR);
  };
  EXPECT_GT(onRing(90).r, 200);
  EXPECT_GT(onRing(180).r, 200);
  EXPECT_LT(onRing(180).b, 90);
  EXPECT_LT(onRing(300).r, 90);
  EXPECT_GT(onRing(300).r, 25);  // the faint track

  // Toggles: the one on shows its cyan pill, the one off does not.
  auto soundPx = At(img, Px(-240 + 120 - 40, -310 + 70));
  auto vibratePx = At(img, Px(240 + 120 - 40, -310 + 70));
  EXPECT_GT(soundPx.b, 180);
  EXPECT_GT(soundPx.g, 180);
  EXPECT_LT(vibratePx.g, 140);

  // The slider's fill reaches 30 of 6..90 along its 560 units.
  const float fillEnd = 90 - 280 + 560 * (24.0f / 84.0f);
  EXPECT_GT(At(img, Px(fillEnd - 20, -310 - 70)).r, 180);
  EXPECT_LT(At(img, Px(fillEnd + 20, -310 - 70)).r, 120);

  // The list: row 2's stripe shows inside the viewport; the same stripe of row 4, which lies
  // across the viewport's bottom edge, is cut at it.
  // Viewport: canvas y -930 .. -510. Content moved up 150: row i centre at -510 - 75 - 150 i + 150.
  auto rowY = [](int i) { return -510.0f - 75.0f - 150.0f * i + 150.0f; };
  EXPECT_GT(At(img, Px(-420, rowY(2))).r, 200);  // orange stripe of row 2
  EXPECT_GT(At(img, Px(-420, -930 + 15)).g, 150);  // row 4 (cyan) just inside the bottom edge
  EXPECT_TRUE(Near(At(img, Px(-420, -930 - 15)), {4, 4, 10}, 4));  // and nothing just outside it
}

// A screen-space particle system on a UI object bursts where that object is on the screen, in
// canvas units, whatever its transform says; the 3D pass leaves it alone.
TEST_F(UIRenderTest, ScreenSpaceParticlesBurstAtTheirUIObject) {
  auto* canvas = MakeCanvas();
  Box(canvas, "Back", {0, 0}, {1080, 1920}, {0, 0, 0, 1});
  GameObject* corner = MakeRect("Sparkle", canvas, {300, 700}, {80, 80});  // upper right
  auto* ps = corner->AddComponent<ParticleSystem>();
  ps->screenSpace = true;
  ps->worldSpace = false;
  ps->playOnAwake = false;
  ps->looping = false;
  ps->rateOverTime = 0.0f;
  ps->bursts = {{0.0f, 40}};
  ps->startLifetime = {1.0f, 1.0f};
  ps->startSpeed = {60.0f, 120.0f};
  ps->startSize = {20.0f, 30.0f};
  ps->startColor = glm::vec4(1.0f);
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 10.0f;
  ps->material()->SetMainTexture(nullptr);
  ps->Play();
  ps->Simulate(0.25f);
  ASSERT_GT(ps->particleCount(), 0u);
  engine::Image img = Render();
  EXPECT_TRUE(img.SavePng(Out("screen_particles.png")));
  // Lit pixels: around the object's place (within the burst's reach), none anywhere else.
  const Vector2 at = Px(300, 700);
  int nearLit = 0, farLit = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const glm::u8vec4 p = img.At(x, kH - 1 - y);
      if (p.r < 100) continue;
      const float d = glm::length(glm::vec2(x, y) - glm::vec2(at.x, at.y));
      (d < 60.0f ? nearLit : farLit) += 1;
    }
  EXPECT_GT(nearLit, 20);
  EXPECT_EQ(farLit, 0);
}

// A still screen keeps its triangles and sends the renderer nothing new; every way of changing
// what draws is seen at the next frame, so no stale picture is ever shown. The changes pile up,
// each checked where it must show.
TEST_F(UIRenderTest, KeptGeometryFollowsEveryChangeAndAStillFrameRebuildsNothing) {
  auto* canvas = MakeCanvas();
  ui::Image* box = Box(canvas, "Box", {0, 0}, {200, 200}, {0, 1, 0, 1});
  Text* label = Label(canvas, "Label", {0, 600}, {600, 200}, "AB", 120, {1, 1, 1, 1});
  GameObject* boxObj = box->gameObject();
  auto* rt = boxObj->GetComponent<RectTransform>();
  UIDrawStats stats;
  auto frame = [&] {
    renderer->BeginFrame();
    renderer->BeginCamera(CameraView());  // clears to black
    renderer->EndCamera();
    stats = DrawCanvases(renderer.get(), kW, kH);
    renderer->EndFrame();
    engine::Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  // The label's pixels, to see a change of its text.
  auto labelPixels = [&](const engine::Image& img) {
    std::vector<glm::u8vec4> out;
    for (int y = 730; y < 830; ++y)  // 300 x 100 pixels round (270, 780)
      for (int x = 120; x < 420; ++x) out.push_back(At(img, {float(x), float(y)}));
    return out;
  };
  frame();
  engine::Image still = frame();  // the second showing of the same screen
  EXPECT_EQ(stats.rebuilt, 0);
  EXPECT_EQ(renderer->Stats().uploadBytes, 0);
  EXPECT_TRUE(Near(At(still, Px(0, 0)), {0, 255, 0}, 2));

  struct Case {
    const char* change;
    std::function<void()> apply;
    Vector2 probe;    // canvas point from the centre
    glm::ivec3 want;  // its colour after the change
    int rebuilt;      // graphics made anew (one shown again as it was keeps what it had)
  } cases[] = {
      {"colour", [&] { box->color = {1, 0, 0, 1}; }, {0, 0}, {255, 0, 0}, 1},
      {"anchored position", [&] { rt->anchoredPosition = {300, 0}; }, {360, 0}, {255, 0, 0}, 1},
      {"local scale (a fold)", [&] { boxObj->transform()->SetLocalScale({0.5f, 1, 1}); }, {220, 0}, {0, 0, 0}, 1},
      {"fill amount", [&] { box->type = ui::Image::Type::Filled; box->fillMethod = ui::Image::FillMethod::Horizontal;
                            box->fillAmount = 0.5f; }, {330, 0}, {0, 0, 0}, 1},
      {"fill amount back", [&] { box->fillAmount = 1.0f; }, {330, 0}, {255, 0, 0}, 1},
      {"widget tint", [&] { box->tint = {0, 0, 1, 1}; }, {300, 0}, {0, 0, 0}, 1},
      {"tint back", [&] { box->tint = {1, 1, 1, 1}; }, {300, 0}, {255, 0, 0}, 1},
      {"fade alpha", [&] { box->fadeAlpha = 0.0f; }, {300, 0}, {0, 0, 0}, 0},
      {"fade alpha back", [&] { box->fadeAlpha = 1.0f; }, {300, 0}, {255, 0, 0}, 0},
      {"disabled", [&] { box->SetEnabled(false); }, {300, 0}, {0, 0, 0}, 0},
      {"enabled", [&] { box->SetEnabled(true); }, {300, 0}, {255, 0, 0}, 0},
      {"object hidden", [&] { boxObj->SetActive(false); }, {300, 0}, {0, 0, 0}, 0},
      {"object shown", [&] { boxObj->SetActive(true); }, {300, 0}, {255, 0, 0}, 0},
      {"sprite", [&] { box->SetSprite("UI/Circle"); }, {300 - 45, 90}, {0, 0, 0}, 1},  // a corner outside the disc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    engine::Image shown = frame();
    EXPECT_EQ(stats.rebuilt, c.rebuilt);
    EXPECT_TRUE(Near(At(shown, Px(c.probe.x, c.probe.y)), c.want, 8)) << glm::to_string(At(shown, Px(c.probe.x, c.probe.y)));
    // And then it holds still again: nothing made, nothing sent, the same picture.
    engine::Image again = frame();
    EXPECT_EQ(stats.rebuilt, 0);
    EXPECT_EQ(renderer->Stats().uploadBytes, 0);
    EXPECT_TRUE(again.pixels == shown.pixels);
  }
  const auto before = labelPixels(frame());
  label->text = "WW";
  const auto after = labelPixels(frame());
  EXPECT_EQ(stats.rebuilt, 1);
  EXPECT_TRUE(before != after);
}
