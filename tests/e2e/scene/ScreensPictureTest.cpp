// Every screen of an endless run from launch to result, drawn offscreen at 540 x 960 in the real
// scene and written to screens_out/ in the build folder to be looked at: the consent dialog, the
// sign-in panel, the home screen and its quit board, a run, the revive offer and the result with
// the player's car shown over it by the result camera.
#include <filesystem>

#include "GameScene.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDraw.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "settings/GDPRPanel.hpp"
#include "signin/DailySignPanel.hpp"
#include "TimeService.hpp"
#include "ui/endless/ContinuePanel.hpp"
#include "ui/endless/SettlementPanel.hpp"
#include "ui/endless/StartPanel.hpp"

using namespace engine;
using namespace e2e;

namespace {

class ScreensPictureTest : public GameScene {
 protected:
  static constexpr int kW = 540, kH = 960;
  void SetUp() override {
    GameScene::SetUp();
    std::string error;
    device = CreateGraphicsDevice({DeviceKind::Surfaceless, kW, kH}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    RenderAssets::SetRoot(Resources::Root());
    overlay = RenderSystem::Get().AddOverlay([](Renderer& r, int w, int h) { ui::DrawCanvases(&r, w, h); });
    ui::Screen::SetSize(kW, kH);
    out = std::filesystem::current_path() / "screens_out";
    std::filesystem::create_directories(out);
  }
  void TearDown() override {
    RenderSystem::Get().RemoveOverlay(overlay);
    GameScene::TearDown();
    RenderSystem::Get().SetDevice(nullptr);
    device.reset();
  }
  // Only the captured frame is drawn, so the minutes of play between pictures cost no rendering.
  Image Shot(const std::string& name) {
    RenderSystem::Get().SetDevice(device.get());
    RenderSystem::Get().CaptureNextFrame();
    Frame();
    RenderSystem::Get().SetDevice(nullptr);
    Image img = RenderSystem::Get().Captured();
    EXPECT_FALSE(img.Empty());
    if (!img.Empty()) {
      EXPECT_TRUE(img.SavePng((out / (name + ".png")).string()));
    }
    return img;
  }
  static void Tap(ui::Button* b) {
    ASSERT_TRUE(b);
    const Vector2 at = ui::RectTransform::NodeOf(b->gameObject()).ScreenRect().center();
    Input::InjectPointer(true, at);
    Frame();
    Input::InjectPointer(false, at);
    Frame();
  }
  static ui::Button* ButtonAt(Component* panel, const char* path) {
    Transform* t = panel->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
  }
  std::unique_ptr<GraphicsDevice> device;
  int overlay = 0;
  std::filesystem::path out;
};

// Mean absolute difference of two pictures over a rectangle of pixels.
double Difference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
  return sum / ((x1 - x0) * (y1 - y0) * 3.0);
}

TEST_F(ScreensPictureTest, FromLaunchToTheResult) {
  LocalHttpServer timeService;
  ServeTime(timeService);
  Global* g = Global::Instance();
  g->IsEurope = true;
  Play(0.5);
  GDPRPanel* consent = GDPRPanel::Instance();
  ASSERT_TRUE(consent && consent->IsShown());
  consent->ageSlider()->SetValue(24.0f);
  Shot("consent");

  Tap(consent->acceptButton());
  DailySignPanel* sign = DailySignPanel::Instance();
  ASSERT_TRUE(PlayUntil([&] { return sign->IsShown(); }, 5.0));
  Play(0.4);
  Shot("signin");
  Tap(sign->closeButton());
  ASSERT_TRUE(PlayUntil([&] { return g->CanStartGame; }, 3.0));
  Play(0.5);
  StartPanel* home = StartPanel::Instance();
  ASSERT_TRUE(home->IsShown());
  Shot("home");
  Input::InjectKey(KeyCode::Escape, true);
  Frame();
  Input::InjectKey(KeyCode::Escape, false);
  Frame();
  Shot("quit");
  Tap(ButtonAt(home, "SetActive/QuitGameBoard/BG/NoButton"));

  Autopilot* ap = Autopilot::Install(Autopilot::Skill::Good, seed);
  ap->autoRestart = false;
  ap->takeRevive = false;
  ASSERT_TRUE(PlayUntil([&] { return g->IsStartGame; }, 10.0));
  Play(12.0);
  Shot("run");
  ap->steering = false;
  ContinuePanel* revive = ContinuePanel::Instance();
  ASSERT_TRUE(PlayUntil([&] { return revive->isOpen; }, 60.0));
  Play(3.0);  // the no-thanks button is up
  Shot("revive");
  Tap(revive->noThanksButton());
  SettlementPanel* result = SettlementPanel::Instance();
  ASSERT_TRUE(result->isOpen);
  Play(0.6);
  const Image withCar = Shot("result");
  // The result camera draws the car over the result: without it the same frame differs there.
  GameObject* cam = GameObject::FindWithTag("SettlementCamera");
  ASSERT_TRUE(cam);
  cam->SetActive(false);
  const Image without = Shot("result_without_camera");
  cam->SetActive(true);
  EXPECT_GT(Difference(withCar, without, 0, 0, kW, kH), 0.5);
}

}  // namespace
