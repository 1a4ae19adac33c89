// Pictures of the start piece and the first endless level in each colour scheme, from above and
// from the chase camera's height, drawn offscreen and written to render_out/ in the build folder.
// Checked by eye; the test itself holds the schemes apart and the road's neon edges bright.
#include <filesystem>

#include "EffectsFixture.hpp"
#include "data/LoadData.hpp"
#include "GameComponents.hpp"
#include "effects/QiDianEffect.hpp"
#include "effects/ThemeManager.hpp"
#include "effects/TrackEffect.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "track/TrackSpawn.hpp"

namespace {
class SchemeScreenshotTest : public EffectsTest {
 protected:
  static constexpr int kW = 540, kH = 960;
  void SetUp() override {
    EffectsTest::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterTrackComponents();
    RegisterEffectComponents();
    std::string error;
    device = engine::CreateGraphicsDevice({engine::DeviceKind::Surfaceless, kW, kH}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    engine::RenderSystem::Get().SetDevice(device.get());
  }
  void TearDown() override {
    EffectsTest::TearDown();
    engine::RenderSystem::Get().SetDevice(nullptr);
    engine::RenderSystem::Get().SetHighQuality(false);
    device.reset();
  }
  engine::Image Capture() {
    engine::RenderSystem::Get().CaptureNextFrame();
    Frames(1);
    return engine::RenderSystem::Get().Captured();
  }
  // The start piece and the first endless level, from the shipped recipes with a fixed seed.
  static void LayFirstEndlessLevel() {
    Global* g = Global::Instance();
    g->TrackJsonDataList.clear();
    g->LevelJsonDataList.clear();
    LoadData data(EffectsAssetRoot(), std::filesystem::temp_directory_path().string(), nullptr);
    data.LoadTrackJsonData();
    data.LoadLevelJsonData();
    g->IsStartTrackSplicing = false;
    g->CurLevelNum = 0;
    g->CurLevelCurveNum = -1;
    g->TrackDestoryNum = 0;
    g->gameType = Global::GameType::EndlessMode;
    g->SetRandomSeed(3);
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Track3/TrackSpawn");
    if (!prefab) return;
    engine::Instantiate(prefab);
    if (TrackSpawn* spawn = TrackSpawn::Instance()) spawn->StartTrackSpawnMethod();
  }
  std::unique_ptr<engine::GraphicsDevice> device;
};

double Mean(const engine::Image& img, int channel) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) sum += img.At(x, y)[channel];
  return sum / (img.width * img.height);
}
}  // namespace

TEST_F(SchemeScreenshotTest, FourSchemesOnTheStartPieceAndTheFirstEndlessLevel) {
  Global* g = Global::Instance();
  LayFirstEndlessLevel();
  ASSERT_TRUE(TrackSpawn::Instance());

  auto* effect = engine::GameObject::Create("TrackEffect")->AddComponent<TrackEffect>();
  auto* lights = engine::GameObject::Create("QiDianEffect")->AddComponent<QiDianEffect>();
  engine::GameObject* sun = engine::GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<engine::Light>()->color = glm::vec3(1.0f);
  auto* env = engine::GameObject::Create("Environment")->AddComponent<engine::RenderEnvironment>();
  env->ambient = {0.35f, 0.35f, 0.45f};
  env->fogColor = {0.02f, 0.02f, 0.06f};
  engine::GameObject* camObj = engine::GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.02f, 0.02f, 0.06f, 1.0f};
  cam->farClipPlane = 200.0f;
  Frames(1);

  // Where the level runs: every piece's exit and curve pivot, and the start.
  glm::vec3 lo(-2.0f, 0.0f, -2.0f), hi(2.0f, 0.0f, 4.0f);
  for (const char* tag : {"TurnPoint", "StraightPoint", "ScorePoint", "SwingPoint"})
    for (engine::GameObject* t : engine::GameObject::FindGameObjectsWithTag(tag)) {
      lo = glm::min(lo, t->transform()->position() - glm::vec3(3.0f));
      hi = glm::max(hi, t->transform()->position() + glm::vec3(3.0f));
    }
  const glm::vec3 mid = 0.5f * (lo + hi);
  const float span = std::max((hi.x - lo.x) * kH / kW, hi.z - lo.z);

  std::filesystem::create_directories("render_out");
  glm::vec3 roadEdge[4];
  double levelMeans[4][3];
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    effect->OnChangeTrackColor(id);
    g->CurColorId = id;
    Seconds(1.2f);
    lights->OnXiaoBaiEffectShow(id);
    lights->OnDaBaiEffectShow(id);
    lights->OnJiGuangEffectShowe(id);
    Seconds(0.3f);
    struct View {
      const char* name;
      glm::vec3 eye, target;
      float fov;
      bool fog;
    } views[] = {
        {"start_chase", {0.0f, 3.18f, -1.46f}, {0.0f, 0.0f, 1.2f}, 80.0f, true},
        {"start_above", {0.0f, 7.0f, 0.6f}, {0.0f, 0.0f, 0.61f}, 60.0f, false},
        {"level_above", {mid.x, span * 0.9f + 2.0f, mid.z}, {mid.x, 0.0f, mid.z + 0.01f}, 60.0f, false},
        {"level_chase", {mid.x, 3.18f, lo.z - 1.46f}, {mid.x, 0.0f, lo.z + 2.5f}, 80.0f, true},
    };
    for (const View& v : views) {
      camObj->transform()->SetPosition(v.eye);
      camObj->transform()->LookAt(v.target);
      cam->fieldOfView = v.fov;
      env->fog = v.fog;
      env->fogStart = 12.0f;
      env->fogEnd = 40.0f;
      engine::Image img = Capture();
      ASSERT_EQ(img.width, kW);
      const std::string file = "render_out/scheme" + std::to_string(id) + "_" + v.name + ".png";
      EXPECT_TRUE(img.SavePng(file)) << file;
      if (std::string(v.name) == "start_above") {
        // The left neon edge line of the start piece, seen from straight above.
        glm::vec3 s = cam->WorldToScreenPoint({-0.77f, 0.0f, -1.0f}, img.width, img.height);
        glm::u8vec4 p = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
        roadEdge[id] = glm::vec3(p.r, p.g, p.b);
      }
      if (std::string(v.name) == "level_above")
        for (int c = 0; c < 3; ++c) levelMeans[id][c] = Mean(img, c);
    }
  }
  // Each scheme's edge light is bright and leans to its own hue; no two schemes look alike.
  const engine::Color light[4] = {effect->languangColorList[0], effect->languangColorList[1],
                                  effect->languangColorList[2], effect->languangColorList[3]};
  for (int id = 0; id < 4; ++id) {
    SCOPED_TRACE(id);
    const glm::vec3 e = roadEdge[id];
    EXPECT_GT(e.r + e.g + e.b, 250.0f) << "edge " << e.r << " " << e.g << " " << e.b;
    const glm::vec3 want(light[id].r, light[id].g, light[id].b);
    const int strongest = want.r >= want.g && want.r >= want.b ? 0 : want.g >= want.b ? 1 : 2;
    const int weakest = want.r <= want.g && want.r <= want.b ? 0 : want.g <= want.b ? 1 : 2;
    EXPECT_GT(e[strongest], e[weakest] + 40.0f);
    for (int other = id + 1; other < 4; ++other) {
      double d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(levelMeans[id][c] - levelMeans[other][c]);
      EXPECT_GT(d, 3.0) << "schemes " << id << " and " << other << " look alike";
    }
  }
}

// The new-best marker reads as one clean band across the road from the chase camera: no road
// showing through it (a flat sprite on the road surface fights it for depth).
TEST_F(SchemeScreenshotTest, NewBestMarkerIsACleanBandAcrossTheRoad) {
  LayFirstEndlessLevel();
  ASSERT_TRUE(TrackSpawn::Instance());
  auto* env = engine::GameObject::Create("Environment")->AddComponent<engine::RenderEnvironment>();
  env->ambient = {0.35f, 0.35f, 0.45f};
  engine::GameObject* camObj = engine::GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.02f, 0.02f, 0.06f, 1.0f};
  cam->fieldOfView = 80.0f;
  Frames(1);

  std::filesystem::create_directories("render_out");
  auto markers = engine::GameObject::FindGameObjectsWithTag("NewBestPoint");
  ASSERT_GE(markers.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    engine::GameObject* marker = markers[k];
    auto* sprite = marker->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite);
    sprite->color = glm::vec4(1.0f);  // as the generator shows it
    // The marker lies flat: its local up (the sprite's plane's y) runs along the road.
    const glm::vec3 m = marker->transform()->position();
    glm::vec3 along = marker->transform()->up();
    along.y = 0.0f;
    along = glm::normalize(along);
    const glm::vec3 across = marker->transform()->right();
    camObj->transform()->SetPosition(m - along * 1.8f + glm::vec3(0.0f, 3.18f, 0.0f));
    camObj->transform()->LookAt(m + along * 1.2f);
    engine::Image img = Capture();
    const std::string file = "render_out/new_best_marker" + std::to_string(k) + ".png";
    EXPECT_TRUE(img.SavePng(file)) << file;
    int dark = 0, seen = 0;
    for (float u = -0.35f; u <= 0.351f; u += 0.05f)      // across the road, inside its width
      for (float v = -0.1f; v <= 0.101f; v += 0.05f) {   // along it, inside the band
        glm::vec3 s = cam->WorldToScreenPoint(m + across * (u * 1.8f) + along * v, img.width, img.height);
        glm::u8vec4 p = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
        ++seen;
        if (p.r < 200 || p.g < 200 || p.b < 200) ++dark;
      }
    EXPECT_EQ(dark, 0) << dark << " of " << seen << " points of the band show something else";
    sprite->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  }
}

// The scenery's three themes on the first endless level, from above: the floor, the blocks and
// their lamps change, and a change cross-fades through the blending shader on the way.
TEST_F(SchemeScreenshotTest, ThreeThemesOfTheSceneryLookApartAndFadeIntoEachOther) {
  auto* themes = engine::GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
  themes->swap_time = 0.5f;
  LayFirstEndlessLevel();
  ASSERT_TRUE(TrackSpawn::Instance());
  ASSERT_GT(themes->texture_swaps.size(), 10u);  // the floor and the laid blocks
  ASSERT_GT(themes->color_swaps.size(), 5u);
  engine::GameObject::Create("TrackEffect")->AddComponent<TrackEffect>();
  engine::GameObject* sun = engine::GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<engine::Light>()->color = glm::vec3(1.0f);
  auto* env = engine::GameObject::Create("Environment")->AddComponent<engine::RenderEnvironment>();
  env->ambient = {0.35f, 0.35f, 0.45f};
  engine::GameObject* camObj = engine::GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.02f, 0.02f, 0.06f, 1.0f};
  cam->fieldOfView = 60.0f;
  camObj->transform()->SetPosition({0.0f, 9.0f, 3.0f});
  camObj->transform()->LookAt({0.0f, 0.0f, 3.01f});
  Seconds(1.2f);

  std::filesystem::create_directories("render_out");
  double means[3][3];
  glm::vec3 floor[3];
  // The floor alone: outside the first bend, beyond its pillars, clear of any block.
  auto FloorColour = [&](const engine::Image& img) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (float x = -2.7f; x <= -1.9f; x += 0.2f)
      for (float z = 5.2f; z <= 7.6f; z += 0.2f, ++n) {
        glm::vec3 p = cam->WorldToScreenPoint({x, -0.045f, z}, img.width, img.height);
        glm::u8vec4 c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        sum += glm::vec3(c.r, c.g, c.b);
      }
    return sum / static_cast<float>(n);
  };
  auto shoot = [&](const std::string& name) {
    engine::Image img = Capture();
    EXPECT_TRUE(img.SavePng("render_out/" + name + ".png")) << name;
    return img;
  };
  for (int theme = 0; theme < 3; ++theme) {
    SCOPED_TRACE(theme);
    if (theme > 0) {
      ThemeManager::ChangeTheme();
      Frames(15);
      // Half-way the blocks draw the temporary blend, between the two looks.
      shoot("theme" + std::to_string(theme) + "_fading");
      Seconds(0.6f);
    }
    ASSERT_EQ(themes->theme_index, theme);
    engine::Image img = shoot("theme" + std::to_string(theme));
    for (int c = 0; c < 3; ++c) means[theme][c] = Mean(img, c);
    floor[theme] = FloorColour(img);
  }
  // With the glow on, the floor stays matte: only the neon and the lamps shine.
  engine::RenderSystem::Get().SetHighQuality(true);
  ThemeManager::ChangeTheme();  // round to the night again
  for (int theme : {1, 2}) {
    SCOPED_TRACE(theme);
    ThemeManager::ChangeTheme();
    Seconds(0.7f);
    ASSERT_EQ(themes->theme_index, theme);
    const glm::vec3 glowing = FloorColour(shoot("theme" + std::to_string(theme) + "_glow"));
    EXPECT_LT(glowing.r + glowing.g + glowing.b, 1.2f * (floor[theme].r + floor[theme].g + floor[theme].b))
        << glowing.r << " " << glowing.g << " " << glowing.b;
  }
  // At a glance: the mean colour of the picture moves well apart from theme to theme.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      double d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(means[a][c] - means[b][c]);
      EXPECT_GT(d, 30.0) << "themes " << a << " and " << b << " look alike";
    }
  // The floor: the night's is the dark ground, the timber yard's warm (red over blue), frost's
  // cold (blue over red), both well brighter than the night's.
  const auto sum = [](glm::vec3 c) { return c.r + c.g + c.b; };
  const auto rgb = [&](int t) {
    return ::testing::Message() << "floor of theme " << t << ": " << floor[t].r << " " << floor[t].g << " " << floor[t].b;
  };
  EXPECT_LT(sum(floor[0]), 90.0f) << rgb(0);
  EXPECT_GT(floor[1].r, floor[1].b + 30.0f) << rgb(1);
  EXPECT_GT(floor[2].b, floor[2].r + 30.0f) << rgb(2);
  EXPECT_GT(sum(floor[1]), sum(floor[0]) + 60.0f) << rgb(0) << "; " << rgb(1);
  EXPECT_GT(sum(floor[2]), sum(floor[0]) + 60.0f) << rgb(0) << "; " << rgb(2);
}
