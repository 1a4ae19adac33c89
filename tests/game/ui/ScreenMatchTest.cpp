// The interface's match and the camera's place for the screen shapes that need them.
#include "ui/ScreenMatch.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "GameComponents.hpp"
#include "engine/core/Core.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UIComponents.hpp"

using namespace engine;

namespace {

class ScreenMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Engine::Get().Init();
    ui::RegisterUIComponents();
    RegisterGameComponents();
    camera = GameObject::Create("Main Camera");
    camera->transform()->SetPosition(kHome);
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    ui::Screen::SetSize(540, 960);
    Debug::SetEcho(true);
  }
  // A canvas as the scene has it, given one frame at a screen of w x h.
  ui::CanvasScaler* CanvasAt(int w, int h, bool placesCamera = true) {
    ui::Screen::SetSize(w, h);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<ScreenMatch>()->placesCamera = placesCamera;
    Engine::Get().Frame(1.0f / 60.0f);
    return scaler;
  }
  static constexpr Vector3 kHome{0.0f, 3.18f, -1.46f};
  GameObject* camera = nullptr;
};

TEST_F(ScreenMatchTest, NarrowScreensMatchWidthAndTwoShapesMoveTheCamera) {
  struct Case {
    int w, h;
    float match;
    Vector3 camera;
  };
  const std::vector<Case> cases = {
      {1080, 2160, 0.0f, {0, 37, 0.2f}},  // 1:2, narrower than 9:16
      {1080, 1920, 1.0f, kHome},          // exactly 9:16
      {1920, 1920, 1.0f, {0, 33, 0.2f}},
      {1080, 2400, 0.0f, kHome},          // 9:20
      {1536, 2048, 1.0f, kHome},          // 3:4
      {540, 1080, 0.0f, {0, 37, 0.2f}},   // any 1:2
      {1919, 1920, 1.0f, kHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    camera->transform()->SetPosition(kHome);
    EXPECT_EQ(CanvasAt(c.w, c.h)->matchWidthOrHeight, c.match);
    const Vector3 p = camera->transform()->position();
    EXPECT_NEAR(p.x, c.camera.x, 1e-4f);
    EXPECT_NEAR(p.y, c.camera.y, 1e-4f);
    EXPECT_NEAR(p.z, c.camera.z, 1e-4f);
  }
}

TEST_F(ScreenMatchTest, AResizedWindowRefitsTheInterfaceButNeverMovesTheCameraAgain) {
  ui::CanvasScaler* scaler = CanvasAt(1080, 1920);
  ASSERT_EQ(scaler->matchWidthOrHeight, 1.0f);
  ui::Screen::SetSize(540, 1080);  // now 1:2
  Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
  EXPECT_NEAR(camera->transform()->position().y, kHome.y, 1e-4f);
  // A toast's canvas made later at a 1:2 screen fits, and leaves the camera to the chase camera.
  EXPECT_EQ(CanvasAt(540, 1080, false)->matchWidthOrHeight, 0.0f);
  EXPECT_NEAR(camera->transform()->position().y, kHome.y, 1e-4f);
}

}  // namespace
