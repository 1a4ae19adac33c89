// The home screen, the settings, a run, the revive offer and the result at every screen shape the game is made for, phones from
// 9:16 to 9:20, a 3:4 tablet and the picture a 900 x 600 window shows: no text is cut off by the
// screen's edge or its own box, and nothing drawn later lies over a text.
#include <map>
#include <vector>

#include "GameScene.hpp"
#include "engine/core/ScreenFit.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UITree.hpp"
#include "settings/SettingPanel.hpp"
#include "ui/ScreenMatch.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace e2e;

namespace {

struct Shape {
  const char* name;
  int w, h;
};
const std::vector<Shape> kShapes = {
    {"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"9:20", 540, 1200}, {"3:4", 720, 960}, {"900x600", 900, 600}};

std::string PathOf(const GameObject* o) {
  std::string p = o->name;
  for (const Transform* t = o->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

std::string Show(const ui::Rect& r) {
  return "[" + std::to_string(int(r.xMin)) + "," + std::to_string(int(r.yMin)) + " " + std::to_string(int(r.xMax)) + "," + std::to_string(int(r.yMax)) + "]";
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  const ui::Rect i = a.Intersect(b);
  return i.width() > 2.0f && i.height() > 2.0f;  // a shared edge, rounded, is not an overlap
}

// What a player would see wrong on the screen now: texts cut off, or covered by anything drawn
// after them. Graphics off the screen (parked panels) are not looked at.
std::vector<std::string> LayoutFaults() {
  struct Drawn {
    const GameObject* obj;
    ui::Rect rect;  // a text's ink, another graphic's rectangle; screen pixels
    bool text;
  };
  const ui::Rect screen{0, 0, static_cast<float>(ui::Screen::width), static_cast<float>(ui::Screen::height)};
  std::vector<Drawn> drawn;
  std::vector<std::string> faults;
  for (ui::Canvas* canvas : ui::Canvas::Ordered()) {
    ui::VisitCanvas(canvas, [&](GameObject* o, const ui::RectNode& node, const ui::UIClip& clip) {
      for (ui::Graphic* g : o->GetComponents<ui::Graphic>()) {
        if (!g->enabled() || g->DrawColor().a < 0.05f) continue;
        // Inside a scroll view only what its mask lets through counts; the mask cuts on purpose.
        const ui::Rect box = clip.on ? node.ScreenRect().Intersect(clip.rect) : node.ScreenRect();
        if (!Overlap(box, screen)) continue;
        auto* text = dynamic_cast<ui::Text*>(g);
        if (!text) {
          drawn.push_back({o, box, false});
          continue;
        }
        const TextLayoutResult& layout = text->Layout();
        if (layout.quads.empty()) continue;
        if (layout.truncated && !clip.on) faults.push_back(PathOf(o) + " \"" + text->text + "\" does not fit its box");
        const ui::Rect local = node.LocalRect();
        // Glyph quads carry the atlas's padding around the ink.
        const Font* font = ui::UIFont::Get(text->bold);
        const float pad = font ? font->Settings().padding * text->fontSize / font->Settings().basePixelSize : 0.0f;
        ui::Rect ink{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& q : layout.quads) {
          if (q.codepoint == U' ') continue;
          const Vector2 a = node.LocalToScreen(Vector2(local.xMin + q.x0 + pad, local.yMax - q.y1 + pad));
          const Vector2 b = node.LocalToScreen(Vector2(local.xMin + q.x1 - pad, local.yMax - q.y0 - pad));
          ink = {std::min(ink.xMin, a.x), std::min(ink.yMin, a.y), std::max(ink.xMax, b.x), std::max(ink.yMax, b.y)};
        }
        if (clip.on) {
          ink = ink.Intersect(clip.rect);
          if (ink.Empty()) continue;
        } else if (ink.xMin < -1 || ink.yMin < -1 || ink.xMax > screen.xMax + 1 || ink.yMax > screen.yMax + 1) {
          faults.push_back(PathOf(o) + " \"" + text->text + "\" is cut by the screen's edge");
        }
        drawn.push_back({o, ink, true});
      }
    });
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (!drawn[i].text) continue;
    for (size_t j = i + 1; j < drawn.size(); ++j)
      if (drawn[j].obj != drawn[i].obj && Overlap(drawn[i].rect, drawn[j].rect))
        faults.push_back(PathOf(drawn[j].obj) + " lies over the text " + PathOf(drawn[i].obj) + " " + Show(drawn[j].rect) + " " + Show(drawn[i].rect));
  }
  return faults;
}

class LayoutShapesTest : public GameScene {
 protected:
  static void Tap(Component* screen, const char* path) {
    Transform* t = screen->transform()->Find(path);
    ASSERT_TRUE(t) << path;
    const Vector2 at = ui::RectTransform::NodeOf(t->gameObject()).ScreenRect().center();
    Input::InjectPointer(true, at);
    Frame();
    Input::InjectPointer(false, at);
    Frame();
  }
  void TearDown() override {
    GameScene::TearDown();
    ScreenFit::SetAspectRange(0, 0);
    ui::Screen::SetSize(1080, 1920);
  }
  static void OpenFromHome(const char* screen, const std::vector<const char*>& taps);
  // Every shape in turn, laid out as the game lays out for it (the canvases refit in a frame).
  static void ExpectWholeAtEveryShape(const char* screen) {
    UsePortraitScreen();
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::string(screen) + " at " + s.name);
      const FitRect picture = ScreenFit::For(s.w, s.h);
      ui::Screen::SetSize(picture.width, picture.height);
      Frame();
      for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << fault;
    }
    ui::Screen::SetSize(540, 960);
    Frame();
  }
};

TEST_F(LayoutShapesTest, HomeRunAndResultAreWholeAtEveryShape) {
  Global* g = Global::Instance();
  ASSERT_TRUE(PlayUntil([&] { return g->CanStartGame; }, 5.0));
  Play(0.5);
  ASSERT_TRUE(StartPanel::Instance()->IsShown());
  ExpectWholeAtEveryShape("home");
  Tap(StartPanel::Instance(), "SetActive/TopImg/SettingButton");
  ASSERT_TRUE(PlayUntil([] { return SettingPanel::Instance()->IsShown(); }, 2.0));
  Play(1.0);
  ExpectWholeAtEveryShape("settings");
  Tap(SettingPanel::Instance(), "SetActive/CloseButton");
  ASSERT_TRUE(PlayUntil([] { return !SettingPanel::Instance()->IsShown(); }, 2.0));
  Play(1.0);

  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, seed);
  ap->autoRestart = false;
  ap->takeRevive = false;
  ASSERT_TRUE(PlayUntil([&] { return g->IsStartGame; }, 10.0));
  Play(6.0);
  ExpectWholeAtEveryShape("run");

  ap->steering = false;
  ContinuePanel* revive = ContinuePanel::Instance();
  ASSERT_TRUE(PlayUntil([&] { return revive->isOpen; }, 60.0));
  Play(3.0);
  ExpectWholeAtEveryShape("revive");
  Tap(revive, "SetActive/NoThanksButton");
  ASSERT_TRUE(PlayUntil([&] { return SettlementPanel::Instance()->isOpen; }, 2.0));
  Play(2.5);  // the score has counted up
  ExpectWholeAtEveryShape("result");
}

// The screens reached from the home screen's buttons, each from a fresh launch.
void LayoutShapesTest::OpenFromHome(const char* screen, const std::vector<const char*>& taps) {
  Global* g = Global::Instance();
  ASSERT_TRUE(PlayUntil([&] { return g->CanStartGame; }, 5.0));
  Play(0.5);
  GameObject* panel = GameObject::Find(screen);
  ASSERT_TRUE(panel);
  GameObject* shown = panel->transform()->GetChild(0)->gameObject();
  for (const char* tap : taps) Tap(StartPanel::Instance(), tap);
  ASSERT_TRUE(PlayUntil([&] { return shown->activeSelf(); }, 3.0));
  Play(1.5);
  ExpectWholeAtEveryShape(screen);
}

TEST_F(LayoutShapesTest, TheLevelListIsWholeAtEveryShape) {
  OpenFromHome("CheckPointPanel", {"SetActive/BottomButton/GameTypeButton", "SetActive/BottomButton/StartGameButton"});
}
TEST_F(LayoutShapesTest, TheCarCollectionIsWholeAtEveryShape) {
  OpenFromHome("CollectPanel", {"SetActive/BottomButton/CollectButton"});
}
TEST_F(LayoutShapesTest, TheAwardsAreWholeAtEveryShape) {
  OpenFromHome("AchievementPanel", {"SetActive/BottomButton/AchievementButton"});
}

}  // namespace
