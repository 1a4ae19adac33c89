#pragma once
// A fresh engine, the render components registered, an offscreen GL device behind the render
// system, and a temporary assets folder for material files.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/EngineFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"

class SceneRenderTest : public EngineTest {
 protected:
  static constexpr int kW = 270, kH = 480;

  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterRenderComponents();
    assets = std::filesystem::temp_directory_path() /
             ("skid_scene_render_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets / "Materials");
    engine::RenderAssets::SetRoot(assets.string());
    engine::RenderAssets::Clear();
    engine::ClearSharedMeshes();
    engine::RenderSettings::Reset();
    if (!wantGL) return;
    std::string error;
    device = engine::CreateGraphicsDevice({engine::DeviceKind::Surfaceless, kW, kH}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    engine::RenderSystem::Get().SetDevice(device.get());
  }
  void TearDown() override {
    EngineTest::TearDown();  // the scene goes first: its renderers leave the system's lists
    engine::RenderSystem::Get().SetDevice(nullptr);
    engine::RenderSystem::Get().SetHighQuality(false);
    device.reset();
    engine::RenderAssets::Clear();
    std::filesystem::remove_all(assets);
  }

  void WriteMaterial(const std::string& name, const nlohmann::json& j) {
    std::ofstream(assets / "Materials" / (name + ".json")) << j.dump();
  }

  // Runs one frame and returns what it drew.
  engine::Image Capture() {
    engine::RenderSystem::Get().CaptureNextFrame();
    Frames(1);
    return engine::RenderSystem::Get().Captured();
  }

  static std::string OutDir() {
    std::filesystem::create_directories("render_out");
    return "render_out/";
  }

  // Pixel where a world point lands for `cam`.
  static glm::u8vec4 At(const engine::Image& img, const engine::Camera& cam, glm::vec3 world) {
    glm::vec3 s = cam.WorldToScreenPoint(world, img.width, img.height);
    return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // The channel (0 r, 1 g, 2 b) clearly leads the other two.
  static bool IsMostly(glm::u8vec4 p, int channel) {
    for (int c = 0; c < 3; ++c)
      if (c != channel && p[c] + 60 > p[channel]) return false;
    return p[channel] > 120;
  }
  static int Brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

  engine::Camera* MakeCamera(glm::vec3 eye, glm::vec3 target, float depth = 0.0f) {
    auto* obj = engine::GameObject::Create("Camera");
    obj->transform()->SetPosition(eye);
    obj->transform()->LookAt(target);
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->depth = depth;
    cam->backgroundColor = {0.02f, 0.02f, 0.05f, 1.0f};
    return cam;
  }

  bool wantGL = true;
  std::filesystem::path assets;
  std::unique_ptr<engine::GraphicsDevice> device;
};
