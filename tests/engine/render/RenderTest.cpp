// Draws real frames offscreen (EGL surfaceless, llvmpipe) and checks pixels.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"

using namespace engine;

namespace {

constexpr int kW = 270, kH = 480;

std::string OutDir() {
  std::filesystem::create_directories("render_out");
  return "render_out/";
}

glm::mat4 At(glm::vec3 p, float yaw = 0.0f, float scale = 1.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
  return glm::scale(m, glm::vec3(scale));
}

std::shared_ptr<Material> Unlit(glm::vec4 colour) {
  auto m = std::make_shared<Material>("Unlit");
  m->SetColor(colour);
  return m;
}

class RenderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = CreateGraphicsDevice({DeviceKind::Surfaceless, kW, kH}, &error);
    if (!device) GTEST_SKIP() << "no surfaceless EGL here: " << error;
    renderer = std::make_unique<Renderer>(*device);
  }
  void TearDown() override {
    renderer.reset();
    device.reset();
  }

  // Pixel (x from the left, y from the top) where a world point lands.
  glm::ivec2 Project(const CameraView& cam, glm::vec3 p, int w = kW, int h = kH) {
    glm::vec4 c = cam.projection * cam.view * glm::vec4(p, 1.0f);
    glm::vec3 ndc = glm::vec3(c) / c.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * w), static_cast<int>((0.5f - ndc.y * 0.5f) * h)};
  }

  glm::u8vec4 Pixel(const Image& img, glm::ivec2 at) { return img.At(at.x, at.y); }

  CameraView Camera() {
    CameraView cam = CameraView::LookAt({0, 3, -5}, {0, 0, 2}, 60.0f, float(kW) / kH);
    cam.clearColor = {0.02f, 0.02f, 0.05f, 1.0f};
    return cam;
  }

  std::unique_ptr<GraphicsDevice> device;
  std::unique_ptr<Renderer> renderer;
};

bool IsMostly(glm::u8vec4 p, int channel) {
  for (int c = 0; c < 3; ++c)
    if (c != channel && p[c] + 60 > p[channel]) return false;
  return p[channel] > 120;
}

}  // namespace

TEST_F(RenderTest, SharedMaterialRecoloursEveryMeshUsingIt) {
  Mesh box(BuildBox({}));
  Mesh gem(BuildDiamond({}));
  auto shared = Unlit({1, 0, 0, 1});
  auto other = Unlit({0, 1, 0, 1});
  const glm::vec3 left(-1.5f, 0.5f, 2), right(1.5f, 0.5f, 2), middle(0, 0.5f, 4);
  CameraView cam = Camera();
  auto frame = [&](Image& out) {
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(box, *shared, At(left));
    renderer->Draw(box, *shared, At(right));
    renderer->Draw(gem, *other, At(middle, 0, 2.0f));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(out));
  };
  Image before, after;
  frame(before);
  EXPECT_EQ(renderer->Stats().drawCalls, 3);
  EXPECT_EQ(renderer->Stats().triangles, 12 + 12 + 32);
  EXPECT_TRUE(IsMostly(Pixel(before, Project(cam, left)), 0));
  EXPECT_TRUE(IsMostly(Pixel(before, Project(cam, right)), 0));
  EXPECT_TRUE(IsMostly(Pixel(before, Project(cam, middle)), 1));
  // Background keeps the clear colour.
  glm::u8vec4 bg = before.At(2, 2);
  EXPECT_LT(bg.r, 12);
  EXPECT_GT(bg.b, 6);

  shared->SetColor({0, 0, 1, 1});
  frame(after);
  EXPECT_TRUE(IsMostly(Pixel(after, Project(cam, left)), 2));
  EXPECT_TRUE(IsMostly(Pixel(after, Project(cam, right)), 2));
  EXPECT_TRUE(IsMostly(Pixel(after, Project(cam, middle)), 1));
  before.SavePng(OutDir() + "shared_before.png");
  after.SavePng(OutDir() + "shared_after.png");
}

TEST_F(RenderTest, LitFacesShadeByTheSunAndBackFacesAreCulled) {
  Mesh box(BuildBox({}));
  auto lit = std::make_shared<Material>("Lit");
  lit->SetColor({0.8f, 0.8f, 0.8f, 1});
  renderer->Light().direction = glm::normalize(glm::vec3(0.0f, -1.0f, 0.3f));
  CameraView cam = Camera();
  renderer->BeginFrame();
  renderer->BeginCamera(cam);
  renderer->Draw(box, *lit, At({0, 0, 2}, 0, 1.5f));
  renderer->EndFrame();
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  // Top face (facing the sun) is brighter than the front face (facing the camera, away from it).
  glm::u8vec4 top = Pixel(img, Project(cam, {0, 0.75f, 2.3f}));
  glm::u8vec4 front = Pixel(img, Project(cam, {0, 0.0f, 2 - 0.75f}));
  EXPECT_GT(top.r, front.r + 40) << int(top.r) << " vs " << int(front.r);
  EXPECT_GT(front.r, 40);  // ambient still lights it

  // Seen from inside, a culled box shows nothing: only the clear colour.
  CameraView inside = CameraView::LookAt({0, 0, 2}, {0, 0, 5}, 60.0f, float(kW) / kH);
  inside.clearColor = {0, 0, 0, 1};
  renderer->BeginFrame();
  renderer->BeginCamera(inside);
  renderer->Draw(box, *lit, At({0, 0, 2}, 0, 1.5f));
  renderer->EndFrame();
  ASSERT_TRUE(renderer->ReadPixels(img));
  EXPECT_EQ(img.At(kW / 2, kH / 2), glm::u8vec4(0, 0, 0, 255));
}

// The lit and unlit looks are drawn with one program, the light switched per material: whichever
// is drawn first, an unlit look shows its colour flat (even with a shading amount set) and a lit
// one is shaded.
TEST_F(RenderTest, UnlitLooksStayFlatBesideLitOnesInEitherOrder) {
  Mesh box(BuildBox({}));
  renderer->Light().direction = glm::normalize(glm::vec3(0.0f, -1.0f, 0.3f));
  CameraView cam = Camera();
  const glm::vec3 left(-1.2f, 0, 2), right(1.2f, 0, 2);
  auto top = [&](glm::vec3 at) { return Project(cam, at + glm::vec3(0, 0.5f, 0.2f)); };
  auto front = [&](glm::vec3 at) { return Project(cam, at - glm::vec3(0, 0, 0.5f)); };
  for (const char* look : {"Unlit", "Particle"})
    for (bool unlitFirst : {false, true}) {
      SCOPED_TRACE(std::string(look) + (unlitFirst ? ", drawn first" : ", drawn second"));
      auto lit = std::make_shared<Material>("Lit");
      auto flat = std::make_shared<Material>(look);
      for (Material* m : {lit.get(), flat.get()}) {
        m->SetColor({0.8f, 0.8f, 0.8f, 1});
        m->SetFloat("_Shading", 1.0f);
        m->queue = 2000;
      }
      (unlitFirst ? flat : lit)->queue = 1990;  // drawn before the other
      renderer->BeginFrame();
      renderer->BeginCamera(cam);
      renderer->Draw(box, *lit, At(left));
      renderer->Draw(box, *flat, At(right));
      renderer->EndFrame();
      Image img;
      ASSERT_TRUE(renderer->ReadPixels(img));
      EXPECT_EQ(Pixel(img, top(right)), glm::u8vec4(204, 204, 204, 255));
      EXPECT_EQ(Pixel(img, front(right)), glm::u8vec4(204, 204, 204, 255));
      EXPECT_GT(Pixel(img, top(left)).r, Pixel(img, front(left)).r + 40);
    }
}

TEST_F(RenderTest, TextureMixBlendsMainTowardSub) {
  Image red(8, 8, {255, 0, 0, 255}), blue(8, 8, {0, 0, 255, 255});
  auto mat = std::make_shared<Material>("TextureMix");
  mat->SetTexture("_MainTex", Texture::FromImage(red));
  mat->SetTexture("_SubTex", Texture::FromImage(blue));
  mat->SetFloat("_Shading", 0.0f);  // colours as they are, no sun
  Mesh quad(BuildSpriteQuad({{4.0f, 4.0f}}));
  CameraView cam = CameraView::LookAt({0, 0, -4}, {0, 0, 0}, 60.0f, float(kW) / kH);
  auto centre = [&](float mix) {
    mat->SetFloat("_MixValue", mix);
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(quad, *mat, glm::mat4(1.0f));
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img.At(kW / 2, kH / 2);
  };
  struct Case {
    float mix;
    int r, b;
  } cases[] = {{0.0f, 255, 0}, {1.0f, 0, 255}, {0.5f, 128, 128}, {0.25f, 191, 64}};
  for (const auto& c : cases) {
    glm::u8vec4 p = centre(c.mix);
    EXPECT_NEAR(p.r, c.r, 3) << c.mix;
    EXPECT_NEAR(p.b, c.b, 3) << c.mix;
  }
}

TEST_F(RenderTest, LooksDrawnUnseenBetweenFramesLeaveThePictureAndTheNextFrameAsTheyWere) {
  Mesh box(BuildBox({})), quad(BuildSpriteQuad({{2.0f, 2.0f}}));
  Image stripes(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) stripes.Set(x, y, x % 4 < 2 ? glm::u8vec4(250, 40, 40, 200) : glm::u8vec4(30, 220, 90, 90));
  auto striped = Texture::FromImage(stripes, {true, true, true});
  auto lit = std::make_shared<Material>("Lit");
  lit->SetColor({0.9f, 0.8f, 0.3f, 1});
  auto glass = std::make_shared<Material>("Unlit");
  glass->blend = BlendMode::Alpha;
  glass->depthWrite = false;
  glass->SetMainTexture(striped);
  CameraView cam = Camera();
  auto frame = [&] {
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(box, *lit, At({-0.6f, 0, 2}, 30.0f));
    renderer->Draw(quad, *glass, At({0.4f, 0.3f, 1.5f}));
    renderer->EndCamera();
    renderer->DrawUIQuad({10, 10, 60, 30}, {1, 1, 1, 0.5f}, striped.get());
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  const Image before = frame();
  // Every blending, depth-write and texture set-up the scene has: none of them may leave a pixel.
  std::vector<std::shared_ptr<Material>> looks;
  for (const char* shader : {"Lit", "Unlit", "Particle", "TextureMix"})
    for (BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
      auto m = std::make_shared<Material>(shader);
      m->blend = blend;
      m->depthWrite = blend == BlendMode::Opaque;
      m->cull = blend == BlendMode::Opaque ? CullMode::Back : CullMode::Off;
      m->SetMainTexture(striped);
      m->SetTexture("_SubTex", striped);
      m->SetFloat("_MixValue", 0.5f);
      looks.push_back(m);
    }
  for (const auto& m : looks) renderer->DrawUnseen(*m);
  Image after;
  ASSERT_TRUE(renderer->ReadPixels(after));
  EXPECT_EQ(after.pixels, before.pixels) << "a look drawn unseen showed";
  EXPECT_EQ(frame().pixels, before.pixels) << "the frame after differs";
}

TEST_F(RenderTest, TexturesSampledAlikeShareAKeyAndEveryDifferenceShows) {
  auto make = [](int w, int h, bool grey, TextureSampling sampling) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.Set(x, y, grey ? glm::u8vec4(x * 9, x * 9, x * 9, 255) : glm::u8vec4(x * 9, y * 5, 7, 255));
    return Texture::FromImage(img, sampling);
  };
  const TextureSampling tiled{true, true, true};
  auto base = make(16, 16, false, tiled);
  EXPECT_EQ(base->SampledAs(), 0u) << "not uploaded yet";
  struct Case {
    const char* name;
    std::shared_ptr<Texture> texture;
    bool same;
  } cases[] = {
      {"other colours, same size and sampling", make(16, 16, false, tiled), true},
      {"another power-of-two size", make(32, 8, false, tiled), true},
      {"grey (goes up as one channel)", make(16, 16, true, tiled), false},
      {"no mip levels", make(16, 16, false, {true, false, true}), false},
      {"clamped", make(16, 16, false, {false, true, true}), false},
      {"nearest", make(16, 16, false, {true, true, false}), false},
      {"a side not a power of two", make(12, 16, false, tiled), false},
  };
  renderer->BeginFrame();
  base->Handle();
  for (const Case& c : cases) c.texture->Handle();
  renderer->EndFrame();
  ASSERT_NE(base->SampledAs(), 0u);
  for (const Case& c : cases) EXPECT_EQ(c.texture->SampledAs() == base->SampledAs(), c.same) << c.name;
}

TEST_F(RenderTest, FogFadesFarThingsAndOverlayCameraDrawsOnTop) {
  Mesh box(BuildBox({}));
  auto white = Unlit({1, 1, 1, 1});
  auto yellow = Unlit({1, 1, 0, 1});
  CameraView cam = CameraView::LookAt({0, 0, 0}, {0, 0, 1}, 60.0f, float(kW) / kH);
  cam.clearColor = {0, 0, 0, 1};
  cam.fog = {true, {0.0f, 0.0f, 0.4f}, 2.0f, 12.0f};
  CameraView overlay = cam;
  overlay.clear = ClearDepth;  // draws over the game view, keeps its colours
  overlay.fog.enabled = false;
  renderer->BeginFrame();
  renderer->BeginCamera(cam);
  renderer->Draw(box, *white, At({-0.6f, 0.8f, 3}, 0, 0.5f));  // 3 units: barely fogged
  renderer->Draw(box, *white, At({1.5f, 0, 10}));              // 10 units: mostly fog
  renderer->Draw(box, *white, At({0, 0, 20}, 0, 3));  // past the end: fog colour
  renderer->EndCamera();
  renderer->BeginCamera(overlay);
  renderer->Draw(box, *yellow, At({0, -1.2f, 6}, 0, 0.8f));
  renderer->EndCamera();
  renderer->EndFrame();
  EXPECT_EQ(renderer->Stats().cameras, 2);
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  glm::u8vec4 nearPx = Pixel(img, Project(cam, {-0.6f, 0.8f, 2.75f}));
  glm::u8vec4 midPx = Pixel(img, Project(cam, {1.5f, 0, 9.5f}));
  glm::u8vec4 farPx = Pixel(img, Project(cam, {0, 0, 18.5f}));
  EXPECT_GT(nearPx.r, 200);
  EXPECT_LT(midPx.r, nearPx.r - 100);
  EXPECT_GT(midPx.b, midPx.r);
  EXPECT_NEAR(farPx.r, 0, 3);
  EXPECT_NEAR(farPx.b, 102, 3);
  glm::u8vec4 over = Pixel(img, Project(cam, {0, -1.2f, 5.6f}));
  EXPECT_GT(over.r, 200);
  EXPECT_GT(over.g, 200);
  EXPECT_LT(over.b, 40);
}

TEST_F(RenderTest, BloomSpreadsBrightLightOnlyWhenOn) {
  Mesh bar(BuildBox({{0.15f, 3.0f, 0.15f}}));
  auto neon = Unlit({1, 1, 1, 1});
  CameraView cam = CameraView::LookAt({0, 0, -4}, {0, 0, 0}, 60.0f, float(kW) / kH);
  cam.clearColor = {0, 0, 0, 1};
  auto frame = [&](bool bloom) {
    renderer->SetBloom(bloom);
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(bar, *neon, glm::mat4(1.0f));
    renderer->EndCamera();
    renderer->DrawUIQuad({10, 10, 20, 20}, {1, 0, 0, 1}, nullptr);
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  Image off = frame(false);
  EXPECT_EQ(renderer->Stats().postPasses, 0);
  Image on = frame(true);
  EXPECT_GT(renderer->Stats().postPasses, 0);
  EXPECT_EQ(off.At(kW / 2, kH / 2).r, 255);
  EXPECT_EQ(on.At(kW / 2, kH / 2).r, 255);
  const int beside = kW / 2 + 12;
  EXPECT_LT(off.At(beside, kH / 2).r, 5);
  EXPECT_GT(on.At(beside, kH / 2).r, 25);
  // The UI is drawn after the composite: crisp, not glowing.
  EXPECT_EQ(on.At(20, 20), glm::u8vec4(255, 0, 0, 255));
  EXPECT_LT(on.At(34, 20).r, 5);
}

TEST_F(RenderTest, UiQuadsTextureClipAndFontAtlas) {
  auto circle = RenderAssets::LoadTexture("Textures/UI/Circle");
  ASSERT_TRUE(circle);
  // A 2 x 2 coverage atlas: top row opaque, bottom row empty.
  const uint8_t atlas[4] = {255, 255, 0, 0};
  auto font = Texture::FromR8(2, 2, atlas, {false, false, false});
  const glm::ivec4 clip{0, 0, 135, 480};  // left half only
  renderer->BeginFrame();
  CameraView cam = Camera();
  cam.clearColor = {0, 0, 0, 1};
  renderer->BeginCamera(cam);
  renderer->EndCamera();
  renderer->DrawUIQuad({20, 20, 100, 100}, {1, 0, 1, 1}, circle.get());
  renderer->DrawUIQuad({100, 200, 100, 40}, {0, 1, 0, 1}, nullptr, {0, 1, 1, 0},
                       UITextureMode::Color, &clip);
  renderer->DrawUIQuad({20, 300, 40, 40}, {1, 1, 1, 1}, font.get(), {0, 1, 1, 0},
                       UITextureMode::AlphaOnly);
  renderer->EndFrame();
  // The text shares the disc's run (one picture and one one-channel texture); the clipped quad
  // has its own.
  EXPECT_EQ(renderer->Stats().uiBatches, 2);
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  EXPECT_EQ(img.At(70, 70), glm::u8vec4(255, 0, 255, 255));  // inside the disc
  EXPECT_LT(img.At(22, 22).r, 10);                            // rect corner, outside the disc
  EXPECT_GT(img.At(120, 220).g, 250);                         // inside the clip
  EXPECT_LT(img.At(150, 220).g, 5);                           // clipped away
  EXPECT_GT(img.At(40, 305).r, 250);                          // atlas top row: covered
  EXPECT_LT(img.At(40, 335).r, 5);                            // atlas bottom row: empty
}

// One distance-field atlas serves text of every size: drawn with a ramp, each texel is turned
// into coverage before filtering, so it looks as if the atlas had been converted for that size.
TEST_F(RenderTest, ARampedDistanceFieldDrawsLikeTheAtlasConvertedFirst) {
  constexpr int n = 16;
  std::vector<uint8_t> field(n * n);  // a disc's distance, inside above 128, off-centre
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      field[y * n + x] = static_cast<uint8_t>(std::clamp(128.0 + (5.0 - std::hypot(x + 0.5 - 7.0, y + 0.5 - 9.0)) * 16.0, 0.0, 255.0));
  auto atlas = Texture::FromR8(n, n, field.data(), {false, false, true});
  struct Case {
    const char* what;
    float slope;
    glm::vec4 rect;  // on screen, x y w h
  };
  const Case cases[] = {
      {"steep, magnified 8x", 12.0f, {10, 10, 128, 128}},
      {"steep, magnified 3.3x", 12.0f, {10, 10, 53, 53}},
      {"shallow, magnified 8x", 2.0f, {10, 10, 128, 128}},
      {"steep, smaller than the atlas", 12.0f, {10, 10, 11, 11}},
  };
  auto draw = [&](const Texture* texture, glm::vec2 ramp, glm::vec4 r) {
    renderer->BeginFrame();
    CameraView cam = Camera();
    cam.clearColor = {0, 0, 0, 1};
    renderer->BeginCamera(cam);
    renderer->EndCamera();
    const glm::vec4 white(1.0f);
    const UIVertex a{{r.x, r.y}, {0, 1}, white, ramp}, b{{r.x + r.z, r.y}, {1, 1}, white, ramp};
    const UIVertex c{{r.x + r.z, r.y + r.w}, {1, 0}, white, ramp}, d{{r.x, r.y + r.w}, {0, 0}, white, ramp};
    const UIVertex quad[6] = {a, b, c, a, c, d};
    renderer->DrawUI(quad, 6, texture, UITextureMode::AlphaOnly);
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float edge = 128.0f / 255.0f;
    const glm::vec2 ramp(c.slope, 0.5f - edge * c.slope);
    std::vector<uint8_t> converted(field.size());
    for (size_t i = 0; i < field.size(); ++i)
      converted[i] = static_cast<uint8_t>(std::lround(std::clamp((field[i] / 255.0f - edge) * c.slope + 0.5f, 0.0f, 1.0f) * 255.0f));
    auto expected = Texture::FromR8(n, n, converted.data(), {false, false, true});
    const Image want = draw(expected.get(), glm::vec2(0.0f), c.rect);
    const Image got = draw(atlas.get(), ramp, c.rect);
    const Image raw = draw(atlas.get(), glm::vec2(0.0f), c.rect);
    int worst = 0, rawWorst = 0, covered = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        worst = std::max(worst, std::abs(got.At(x, y).r - want.At(x, y).r));
        rawWorst = std::max(rawWorst, std::abs(raw.At(x, y).r - want.At(x, y).r));
        covered += want.At(x, y).r > 250;
      }
    EXPECT_LE(worst, 2);  // the driver's filter weights round
    EXPECT_GT(covered, 0);
    EXPECT_GT(rawWorst, 40) << "the ramp must matter for this case to show anything";
  }
}

// A UI draw joins an earlier run with its texture only when nothing drawn in between may lie
// under or over it, so the picture is the one drawing in order gives; a frame that gives the same
// triangles again sends no vertices.
TEST_F(RenderTest, UiDrawsShareARunOnlyWhereTheOrderCannotShow) {
  auto circle = RenderAssets::LoadTexture("Textures/UI/Circle");
  ASSERT_TRUE(circle);
  struct Case {
    const char* layout;
    glm::vec4 blue;  // a plain quad given after the disc, x, y, w, h
    int batches;
    glm::ivec2 probe;  // a pixel inside it
  } cases[] = {
      {"apart: joins the red quad's run", {200, 20, 40, 40}, 2, {220, 40}},
      {"over the disc: drawn after it", {60, 60, 40, 40}, 3, {70, 70}},
      {"touching the disc's square: kept in order", {120, 20, 40, 40}, 3, {130, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Image shown[2];
    for (int frame = 0; frame < 2; ++frame) {
      renderer->BeginFrame();
      CameraView cam = Camera();
      cam.clearColor = {0, 0, 0, 1};
      renderer->BeginCamera(cam);
      renderer->EndCamera();
      renderer->DrawUIQuad({20, 20, 40, 40}, {1, 0, 0, 1}, nullptr);
      renderer->DrawUIQuad({20, 20, 100, 100}, {0, 1, 0, 1}, circle.get());  // disc round (70, 70), over the red
      renderer->DrawUIQuad(c.blue, {0, 0, 1, 1}, nullptr);
      renderer->EndFrame();
      EXPECT_EQ(renderer->Stats().uiBatches, c.batches);
      if (frame == 1) {
        EXPECT_EQ(renderer->Stats().uploadBytes, 0);
      }
      ASSERT_TRUE(renderer->ReadPixels(shown[frame]));
    }
    EXPECT_EQ(shown[0].At(c.probe.x, c.probe.y), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(shown[0].At(40, 40), glm::u8vec4(0, 255, 0, 255));  // the red stays under the disc
    EXPECT_TRUE(shown[0].pixels == shown[1].pixels);
  }
}

TEST_F(RenderTest, SourcedAtlasUploadsWhatItsSourceGivesAndKeepsNoCopy) {
  // The source answers a coverage atlas whose top row is opaque, at whatever size it is asked.
  std::vector<glm::ivec2> asked;
  bool wrongSize = false;
  auto atlas = Texture::FromSourceR8(2, 2, [&](int w, int h, std::vector<uint8_t>& out) {
    asked.push_back({w, h});
    out.assign(static_cast<size_t>(w) * h - (wrongSize ? 1 : 0), 0);
    std::fill(out.begin(), out.begin() + w, 255);
    return true;
  }, {false, false, false});
  auto draw = [&] {
    renderer->BeginFrame();
    CameraView cam = Camera();
    cam.clearColor = {0, 0, 0, 1};
    renderer->BeginCamera(cam);
    renderer->EndCamera();
    renderer->DrawUIQuad({20, 300, 40, 40}, {1, 1, 1, 1}, atlas.get(), {0, 1, 1, 0}, UITextureMode::AlphaOnly);
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  EXPECT_EQ(atlas->CpuBytes(), 0u);  // nothing made before it is needed
  Image first = draw();
  EXPECT_GT(first.At(40, 305).r, 250);  // top row: covered
  EXPECT_LT(first.At(40, 335).r, 5);    // bottom row: empty
  EXPECT_EQ(atlas->CpuBytes(), 0u);
  draw();  // uploaded already: the source is not asked again
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], glm::ivec2(2, 2));
  // Grown: asked again at the new size; a quarter of the quad is now the opaque row.
  atlas->Resupply(2, 4);
  Image grown = draw();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], glm::ivec2(2, 4));
  EXPECT_GT(grown.At(40, 305).r, 250);
  EXPECT_LT(grown.At(40, 325).r, 5);
  // A source answering the wrong number of pixels gives no texture rather than a bad read.
  wrongSize = true;
  atlas->Resupply(2, 2);
  EXPECT_EQ(atlas->Handle(), 0u);
}

// Grey pictures go to the driver with one or two channels; what is drawn must not change.
TEST_F(RenderTest, GreyTexturesGoUpSmallerAndDrawTheSame) {
  struct Case {
    const char* name;
    std::vector<glm::u8vec4> texels;  // 2 x 2, top row first
    bool mipmaps;
    int64_t bytes;  // uploaded
  } cases[] = {
      {"grey", {{0, 0, 0, 255}, {90, 90, 90, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}}, false, 4},
      {"grey with alpha", {{255, 255, 255, 0}, {255, 255, 255, 128}, {60, 60, 60, 255}, {180, 180, 180, 40}}, true, 8},
      {"one pixel of colour", {{10, 10, 10, 255}, {10, 10, 10, 255}, {10, 10, 11, 255}, {10, 10, 10, 255}}, false, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image picture(2, 2);
    for (int i = 0; i < 4; ++i) picture.Set(i % 2, i / 2, c.texels[i]);
    auto texture = Texture::FromImage(picture, {false, c.mipmaps, false});
    renderer->BeginFrame();
    texture->Handle();
    renderer->EndFrame();
    EXPECT_EQ(renderer->Stats().uploadBytes, c.bytes);
    renderer->BeginFrame();
    CameraView cam = Camera();
    cam.clearColor = {0, 0, 0, 1};
    renderer->BeginCamera(cam);
    renderer->EndCamera();
    renderer->DrawUIQuad({20, 20, 40, 40}, {1, 1, 1, 1}, texture.get());
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(renderer->ReadPixels(img));
    for (int i = 0; i < 4; ++i) {
      const glm::u8vec4 t = c.texels[i];
      const glm::u8vec4 got = img.At(30 + 20 * (i % 2), 30 + 20 * (i / 2));
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], t[ch] * t.a / 255.0, 1.0) << "texel " << i << " channel " << ch;
    }
  }
}

TEST_F(RenderTest, ATextureSentInPiecesIsDrawnOnlyWholeAndLooksAsOneSentAtOnce) {
  // Every row and column differs, so a band sent to the wrong rows or a level left out shows.
  Image picture(256, 192);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x * 7 + y * 3) & 255), 255});
  const TextureSampling sampling{false, true, true};
  auto whole = Texture::FromImage(picture, sampling), pieces = Texture::FromImage(picture, sampling);
  Texture::Levels levels;
  const Texture::Preparation make = pieces->Prepare();
  ASSERT_TRUE(make && make(levels));
  EXPECT_EQ(levels.bytes.size(), 9u);  // 256 x 192 down to 1 x 1
  pieces->Adopt(pieces->Revision(), std::move(levels));
  int sends = 1;
  for (; !pieces->Send(0); ++sends) ASSERT_FALSE(pieces->Uploaded()) << "shown before it was whole";
  EXPECT_GT(sends, 3) << "sent in one go";
  EXPECT_TRUE(pieces->Uploaded());
  auto draw = [&](const Texture& t) {
    renderer->BeginFrame();
    CameraView cam = Camera();
    cam.clearColor = {0, 0, 0, 1};
    renderer->BeginCamera(cam);
    renderer->EndCamera();
    renderer->DrawUIQuad({0, 0, 256, 192}, {1, 1, 1, 1}, &t);
    renderer->DrawUIQuad({0, 200, 32, 24}, {1, 1, 1, 1}, &t);  // an eighth: the small levels
    renderer->EndFrame();
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  };
  const Image a = draw(*whole), b = draw(*pieces);
  int differ = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(a.At(100, 50), glm::u8vec4(100, 50, 82, 255)) << "not the picture";
}

TEST_F(RenderTest, LevelsMadeForPixelsSinceReplacedAreNotUsed) {
  auto tex = Texture::FromImage(Image(4, 4, {255, 0, 0, 255}));
  const uint64_t revision = tex->Revision();
  const Texture::Preparation make = tex->Prepare();  // as the preparing thread gets it
  tex->Update(Image(4, 4, {0, 255, 0, 255}));
  Texture::Levels levels;
  ASSERT_TRUE(make(levels));
  tex->Adopt(revision, std::move(levels));
  EXPECT_FALSE(tex->Staged());
  renderer->BeginFrame();
  CameraView cam = Camera();
  renderer->BeginCamera(cam);
  renderer->EndCamera();
  renderer->DrawUIQuad({20, 20, 40, 40}, {1, 1, 1, 1}, tex.get());
  renderer->EndFrame();
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  EXPECT_EQ(img.At(40, 40), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RenderTest, TexturesLoadedAheadGoUpOverFramesAndAFrameThatNeedsOneFinishesIt) {
  RenderAssets::Clear();
  const auto a = RenderAssets::LoadTexture("Textures/Road_1"), b = RenderAssets::LoadTexture("Textures/Barrel_2");
  ASSERT_TRUE(a && b);
  // A source that must be read on the frame's thread is.
  std::vector<std::thread::id> readOn;
  auto drawn = Texture::FromSource(8, 8, [&](Image& out) {
    readOn.push_back(std::this_thread::get_id());
    out = Image(8, 8, {0, 0, 255, 255});
    return true;
  });
  EXPECT_FALSE(a->Uploaded() || b->Uploaded() || drawn->Uploaded());
  int frames = 0, whole = 0;
  bool neededHalfway = false;
  while (!(a->Uploaded() && b->Uploaded()) && frames < 2000) {
    whole += RenderAssets::UploadWaiting(1);  // hardly any time to spare: a piece a frame
    ++frames;
    if (!neededHalfway && a->Staged()) {
      // Drawn while partly sent: the draw finishes it.
      neededHalfway = true;
      EXPECT_NE(a->Handle(), 0u);
      EXPECT_TRUE(a->Uploaded());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the preparing thread work
  }
  EXPECT_TRUE(neededHalfway);
  EXPECT_TRUE(a->Uploaded() && b->Uploaded());
  EXPECT_GT(frames, 4) << "everything went up in a frame or two";
  EXPECT_EQ(whole, 1);  // b; a was finished by its draw
  // Reading on the frame's thread waits for a frame with time to spare.
  RenderAssets::UploadAhead(drawn, false);
  for (int frame = 0; frame < 20; ++frame) RenderAssets::UploadWaiting(0);
  EXPECT_TRUE(readOn.empty());
  RenderAssets::UploadWaiting(2000);
  RenderAssets::UploadWaiting(2000);
  EXPECT_TRUE(drawn->Uploaded());
  ASSERT_EQ(readOn.size(), 1u);
  EXPECT_EQ(readOn[0], std::this_thread::get_id());
  EXPECT_EQ(a->CpuBytes() + b->CpuBytes() + drawn->CpuBytes(), 0u);  // the pixels were let go once on the GPU
  EXPECT_EQ(RenderAssets::UploadWaiting(0), 0);
  RenderAssets::Clear();
}

TEST_F(RenderTest, AFrameWithNoTimeToSpareSendsNoTexture) {
  RenderAssets::Clear();
  Image checker(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.Set(x, y, ((x ^ y) & 1) ? glm::u8vec4(255) : glm::u8vec4(0, 0, 0, 255));
  TextureSampling mipmapped;
  mipmapped.mipmaps = true;  // seven pieces at least
  auto tex = Texture::FromImage(checker, mipmapped);
  RenderAssets::UploadAhead(tex, true);
  for (int frame = 0; !tex->Staged() && frame < 2000; ++frame) {
    RenderAssets::UploadWaiting(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the preparing thread work
  }
  ASSERT_TRUE(tex->Staged());
  for (int frame = 0; frame < 20; ++frame) RenderAssets::UploadWaiting(0);
  EXPECT_TRUE(tex->Staged());
  EXPECT_FALSE(tex->Uploaded());
  EXPECT_TRUE(RenderAssets::UploadsLeft());
  for (int frame = 0; frame < 20 && !tex->Uploaded(); ++frame) RenderAssets::UploadWaiting(1);
  EXPECT_TRUE(tex->Uploaded());
  RenderAssets::UploadWaiting(0);
  EXPECT_FALSE(RenderAssets::UploadsLeft());
  RenderAssets::Clear();
}

TEST_F(RenderTest, TexturesLoadedAheadGoUpInTheOrderTheyWereLoaded) {
  // The scene's own look (what its materials draw with, then what it loaded first) must not
  // wait behind the other schemes'.
  RenderAssets::Clear();
  const char* names[] = {"Textures/Road_3", "Textures/Barrel_2", "Textures/Road_1", "Textures/Curve90_2"};
  std::vector<std::shared_ptr<Texture>> loaded;
  for (const char* n : names) loaded.push_back(RenderAssets::LoadTexture(n));
  const auto material = RenderAssets::LoadMaterial("curve90_TextureMat");  // loaded last, drawn with
  ASSERT_TRUE(material && material->GetTexture("_MainTex"));
  loaded.insert(loaded.begin(), material->GetTexture("_MainTex"));
  std::vector<size_t> order;
  for (int frame = 0; order.size() < loaded.size() && frame < 4000; ++frame) {
    RenderAssets::UploadWaiting(1);
    for (size_t i = 0; i < loaded.size(); ++i)
      if (loaded[i]->Uploaded() && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
  RenderAssets::Clear();
}

TEST_F(RenderTest, ATextureReadAheadUploadsWhatWasReadAndAsksItsSourceOnce) {
  int asked = 0;
  auto tex = Texture::FromSource(4, 4, [&](Image& out) {
    ++asked;
    out = Image(4, 4, {0, 200, 0, 255});
    return true;
  });
  tex->ReadSource();  // what start-up does on its second thread, without GL
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tex->CpuBytes(), 4u * 4u * 4u);
  tex->ReadSource();
  EXPECT_EQ(asked, 1) << "read twice";
  renderer->BeginFrame();
  CameraView cam = Camera();
  cam.clearColor = {0, 0, 0, 1};
  renderer->BeginCamera(cam);
  renderer->EndCamera();
  renderer->DrawUIQuad({20, 20, 40, 40}, {1, 1, 1, 1}, tex.get(), {0, 1, 1, 0});
  renderer->EndFrame();
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  EXPECT_NEAR(img.At(40, 40).g, 200, 2);
  EXPECT_EQ(asked, 1) << "the upload asked the source again";
  EXPECT_EQ(tex->CpuBytes(), 0u) << "the pixels read ahead were kept after the upload";
  tex->ReadSource();
  EXPECT_EQ(asked, 1) << "an uploaded texture was read again";
}

TEST_F(RenderTest, MipmappedTexturesShrunkOnScreenShowTheAverageOfTheirPixels) {
  // A black and white checker drawn at an eighth of its size reads from a small level: grey,
  // not black (a level missing leaves the texture incomplete) and not a sample of the checker.
  struct Case {
    int w, h;
    bool r8;
  } cases[] = {{64, 64, false}, {48, 20, false}, {64, 32, true}};
  for (const Case& c : cases) {
    std::shared_ptr<Texture> tex;
    if (c.r8) {
      std::vector<uint8_t> cover(static_cast<size_t>(c.w) * c.h);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) cover[static_cast<size_t>(y) * c.w + x] = (x + y) % 2 ? 255 : 0;
      tex = Texture::FromR8(c.w, c.h, cover.data(), {false, true, true});
    } else {
      Image checker(c.w, c.h, {0, 0, 0, 255});
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          if ((x + y) % 2) checker.Set(x, y, {255, 255, 255, 255});
      tex = Texture::FromImage(checker, {false, true, true});
    }
    renderer->BeginFrame();
    CameraView cam = Camera();
    cam.clearColor = {0, 0, 0, 1};
    renderer->BeginCamera(cam);
    renderer->EndCamera();
    const float w = c.w / 8.0f, h = c.h / 8.0f;
    renderer->DrawUIQuad({100, 200, w, h}, {1, 1, 1, 1}, tex.get(), {0, 1, 1, 0},
                         c.r8 ? UITextureMode::AlphaOnly : UITextureMode::Color);
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(renderer->ReadPixels(img));
    const glm::u8vec4 p = img.At(100 + static_cast<int>(w / 2), 200 + static_cast<int>(h / 2));
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p[ch], 128, 12) << c.w << "x" << c.h << (c.r8 ? " R8" : "") << " channel " << ch;
  }
}

TEST(RenderNull, NullDeviceDrawsNothingButCountsTheSame) {
  auto nullDevice = CreateGraphicsDevice({DeviceKind::Null, kW, kH});
  ASSERT_TRUE(nullDevice);
  EXPECT_FALSE(nullDevice->HasGL());
  Renderer r(*nullDevice);
  Mesh box(BuildBox({}));
  Material a("Unlit"), b("Lit");
  b.blend = BlendMode::Alpha;
  r.BeginFrame();
  r.BeginCamera(CameraView::LookAt({0, 0, -5}, {0, 0, 0}, 60, 0.5f));
  r.Draw(box, a, glm::mat4(1.0f));
  r.Draw(box, b, glm::mat4(1.0f));
  Billboard dots[3];
  r.DrawBillboards(dots, 3, b);
  r.EndCamera();
  r.DrawUIQuad({0, 0, 10, 10}, glm::vec4(1.0f), nullptr);
  r.EndFrame();
  EXPECT_EQ(r.Stats().drawCalls, 4);
  EXPECT_EQ(r.Stats().triangles, 12 + 12 + 6 + 2);
  Image img;
  EXPECT_FALSE(r.ReadPixels(img));
}

TEST(RenderAssetsTest, MaterialsLoadOnceFromJsonAndAreShared) {
  namespace fs = std::filesystem;
  // A folder of this process's own: test runs in parallel each write their materials.
  const fs::path root = fs::temp_directory_path() / ("skid_render_assets_" + std::to_string(::getpid()));
  fs::create_directories(root / "Materials");
  std::ofstream(root / "Materials" / "curve90_TextureMat.json")
      << R"({"shader": "TextureMix", "_Color": [0.5, 0.25, 1], "_MainTex": "Textures/Curve90_0",
            "_SubTex": "Textures/Curve90_2", "_MixValue": 0.0, "_Glow": 2.5,
            "_MainTex_ST": [1, 2, 0, 0.5]})";
  std::ofstream(root / "Materials" / "Spark.json")
      << R"({"shader": "Particle", "blend": "additive", "_MainTex": "Textures/NoSuchThing"})";
  std::ofstream(root / "Materials" / "Broken.json") << "{ not json";
  RenderAssets::Clear();
  RenderAssets::SetRoot(root.string());
  auto m1 = RenderAssets::LoadMaterial("curve90_TextureMat");
  auto m2 = RenderAssets::LoadMaterial("Materials/curve90_TextureMat");
  ASSERT_TRUE(m1);
  EXPECT_EQ(m1.get(), m2.get());
  EXPECT_EQ(m1->Shader(), "TextureMix");
  EXPECT_EQ(m1->GetColor(), glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(m1->MainTexture()->Name(), "Curve90_0");
  EXPECT_EQ(m1->GetTexture("_SubTex")->Name(), "Curve90_2");
  EXPECT_EQ(m1->MainTexture().get(), RenderAssets::LoadTexture("Textures/Curve90_0").get());
  EXPECT_FLOAT_EQ(m1->GetFloat("_Glow"), 2.5f);
  EXPECT_EQ(m1->GetVector("_MainTex_ST"), glm::vec4(1, 2, 0, 0.5f));
  EXPECT_EQ(m1->blend, BlendMode::Opaque);
  EXPECT_FALSE(m1->Transparent());
  auto spark = RenderAssets::LoadMaterial("Spark");
  ASSERT_TRUE(spark);
  EXPECT_EQ(spark->blend, BlendMode::Additive);
  EXPECT_FALSE(spark->depthWrite);
  EXPECT_TRUE(spark->Transparent());
  EXPECT_FALSE(spark->MainTexture());  // missing texture: property left unset
  EXPECT_FALSE(RenderAssets::LoadMaterial("Broken"));
  EXPECT_FALSE(RenderAssets::LoadMaterial("Absent"));
  // A clone is a new material: recolouring it leaves the shared asset alone.
  auto temp = m1->Clone();
  temp->SetColor({1, 0, 0, 1});
  EXPECT_NE(temp->Id(), m1->Id());
  EXPECT_EQ(m1->GetColor(), glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
  RenderAssets::Clear();
  RenderAssets::SetRoot("assets");
  fs::remove_all(root);
}

namespace {

// Places pieces end to end the way the track generator will: each starts at the previous
// piece's exit, turned to its heading.
struct Chain {
  glm::vec3 pos{0.0f};
  float yaw = 0.0f;
  glm::mat4 Place() const { return At(pos, yaw); }
  void Advance(const ArcPath& path) {
    glm::vec3 local = path.Point(1.0f);
    pos += glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0)) *
                     glm::vec4(local, 0.0f));
    yaw += path.side == TurnSide::Right ? path.angle : -path.angle;
  }
};

std::shared_ptr<Material> Textured(const std::string& shader, const std::string& tex,
                                   glm::vec4 colour = glm::vec4(1.0f)) {
  auto m = std::make_shared<Material>(shader);
  m->SetMainTexture(RenderAssets::LoadTexture("Textures/" + tex));
  m->SetColor(colour);
  return m;
}

}  // namespace

TEST_F(RenderTest, ShowcaseTrackLooksRight) {
  const int W = 540, H = 960;
  device->Resize(W, H);
  const int scheme = 0;
  const glm::vec3 neon = SchemeLightColour(scheme);
  auto roadMat = Textured("TextureMix", "Road_0");
  roadMat->SetTexture("_SubTex", RenderAssets::LoadTexture("Textures/Road_2"));
  auto curveMat = Textured("TextureMix", "Curve90_0");
  auto startMat = Textured("TextureMix", "StartLine_0");
  auto wallMat = Unlit({neon * 0.85f, 1.0f});
  auto groundMat = Textured("Unlit", "Grid", {12 / 255.f, 28 / 255.f, 32 / 255.f, 1});
  groundMat->SetFloat("_Emission", 2.0f);
  auto pillarMat = Textured("Lit", "Pillar_0");
  auto pillarLight = Unlit({neon, 1.0f});
  auto barrelMat = Textured("Lit", "Barrel_0");
  auto numMat = Unlit({neon, 1.0f});
  auto carMat = std::make_shared<Material>("Lit");
  auto heartMat = Unlit({1.0f, 0.25f, 0.45f, 1});
  auto gemMat = std::make_shared<Material>("Lit");
  gemMat->SetColor({0.55f, 0.9f, 1.0f, 1});
  gemMat->SetFloat("_Emission", 1.4f);
  auto sparkMat = Textured("Particle", "Particle/SoftDot", {1, 0.85f, 0.4f, 1});
  sparkMat->blend = BlendMode::Additive;
  sparkMat->depthWrite = false;
  auto skidMat = Textured("Unlit", "SkidMark");
  skidMat->blend = BlendMode::Alpha;
  skidMat->depthWrite = false;

  const float width = 1.8f;
  std::vector<std::unique_ptr<Mesh>> meshes;
  struct Item {
    const Mesh* mesh;
    const Material* mat;
    glm::mat4 model;
  };
  std::vector<Item> items;
  auto add = [&](MeshData d, const Material& m, glm::mat4 model) {
    meshes.push_back(std::make_unique<Mesh>(std::move(d)));
    items.push_back({meshes.back().get(), &m, model});
  };
  Chain chain;
  chain.pos = {0, 0, -3};
  struct Piece {
    ArcPath path;
    const Material* mat;
  } pieces[] = {{{0, 0, 1.5f, TurnSide::Left}, startMat.get()},
                {{0, 0, 6.0f, TurnSide::Left}, roadMat.get()},
                {{2.5f, 90, 0, TurnSide::Right}, curveMat.get()},
                {{0, 0, 4.0f, TurnSide::Left}, roadMat.get()},
                {{2.5f, 180, 0, TurnSide::Left}, curveMat.get()},
                {{0, 0, 6.0f, TurnSide::Left}, roadMat.get()}};
  for (const auto& p : pieces) {
    RoadSectorParams rp;
    rp.path = p.path;
    rp.width = width;
    rp.uvLength = 2.0f;
    add(BuildRoadSector(rp), *p.mat, chain.Place());
    for (float side : {-1.0f, 1.0f}) {
      WallStripParams wp;
      wp.path = p.path;
      wp.offset = side * (width * 0.5f + 0.05f);
      wp.height = 0.12f;
      wp.thickness = 0.06f;
      add(BuildWallStrip(wp), *wallMat, chain.Place());
    }
    if (!p.path.Straight()) {
      // Pillars with a light on top at the pivot, barrels on the outside of the bend.
      glm::mat4 piece = chain.Place();
      glm::vec3 pivot = p.path.Centre();
      add(BuildCylinder({0.18f, 1.6f, 16, true, 'y', {0, 0.8f, 0}}), *pillarMat,
          piece * At(pivot));
      add(BuildCylinder({0.22f, 0.08f, 16, true, 'y', {0, 1.64f, 0}}), *pillarLight,
          piece * At(pivot));
      for (float t : {0.25f, 0.5f, 0.75f}) {
        glm::vec3 out = p.path.Point(t, (p.path.side == TurnSide::Right ? -1.0f : 1.0f) * (width * 0.5f + 0.4f));
        add(BuildCylinder({0.14f, 0.34f, 14, true, 'y', {0, 0.17f, 0}}), *barrelMat, piece * At(out));
      }
    }
    chain.Advance(p.path);
  }
  add(BuildGroundPlane({{120, 120}, {60, 60}, 1, -0.09f}), *groundMat, glm::mat4(1.0f));
  // Number sign "12" beside the first curve.
  DigitParams dp;
  dp.height = 0.7f;
  dp.width = 0.4f;
  dp.stroke = 0.1f;
  glm::vec3 signAt(-2.2f, 0.4f, 3.0f);
  for (int d : {1, 2}) {
    dp.digit = d;
    add(BuildDigit(dp), *numMat, At(signAt, -20));
    signAt += glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 1, 0)) *
                        glm::vec4(DigitAdvance(dp), 0));
  }
  // The car, with a heart and diamonds ahead.
  CarParams cp;
  cp.style = CabinStyle::Super;
  cp.bodyColor = {1.0f, 0.2f, 0.3f, 1};
  const glm::mat4 car = At({0, 0, 0.2f}, 0, 1.6f);
  add(BuildCarBody(cp), *carMat, car);
  add(BuildCarWheels(cp), *carMat, car);
  add(BuildHeart({0.45f}), *heartMat, At({-0.4f, 0.45f, 2.2f}));
  for (int i = 0; i < 3; ++i) add(BuildDiamond({0.12f, 0.06f, 0.14f}), *gemMat, At({0.35f, 0.25f, 1.6f + 0.7f * i}, 20.0f * i));
  // Skid ribbon behind the car.
  MeshData ribbon;
  for (int i = 0; i <= 8; ++i) {
    float z = -0.2f - 0.25f * i, x = 0.1f * std::sin(i * 0.6f);
    ribbon.AddVertex({x - 0.09f, 0.005f, z}, {0, 1, 0}, {0, i * 0.5f}, glm::vec4(1, 1, 1, 1 - i / 9.0f));
    ribbon.AddVertex({x + 0.09f, 0.005f, z}, {0, 1, 0}, {1, i * 0.5f}, glm::vec4(1, 1, 1, 1 - i / 9.0f));
    if (i) ribbon.AddQuad(2 * i - 2, 2 * i, 2 * i + 1, 2 * i - 1);
  }
  add(std::move(ribbon), *skidMat, glm::mat4(1.0f));
  std::vector<Billboard> sparks;
  for (int i = 0; i < 24; ++i) {
    float a = i * 0.7f;
    sparks.push_back({{0.3f * std::cos(a), 0.15f + 0.02f * i, -0.6f - 0.03f * i},
                      glm::vec2(0.12f - 0.003f * i), 0.0f, {1, 1, 1, 1 - i / 26.0f}});
  }

  CameraView cam = CameraView::LookAt({0, 3.2f, -3.4f}, {0, 0, 2.8f}, 60.0f, float(W) / H, 0.1f, 120.0f);
  cam.clearColor = {0.01f, 0.02f, 0.03f, 1};
  cam.fog = {true, {0.01f, 0.02f, 0.03f}, 9.0f, 30.0f};
  renderer->SetBloom(true);
  renderer->BeginFrame();
  renderer->BeginCamera(cam);
  for (const auto& it : items) renderer->Draw(*it.mesh, *it.mat, it.model);
  renderer->DrawBillboards(sparks.data(), sparks.size(), *sparkMat);
  renderer->EndCamera();
  // HUD: a translucent top bar with a diamond count, hearts, stars; a toggle and a ring.
  auto tex = [](const char* n) { return RenderAssets::LoadTexture(std::string("Textures/UI/") + n); };
  renderer->DrawUIQuad({20, 20, 500, 110}, {0.05f, 0.1f, 0.14f, 0.75f}, tex("RoundedPanel").get());
  renderer->DrawUIQuad({20, 20, 500, 110}, {neon, 1.0f}, tex("RoundedPanelOutline").get());
  renderer->DrawUIQuad({40, 40, 70, 70}, {0.5f, 0.95f, 1.0f, 1}, tex("Diamond").get());
  for (int i = 0; i < 3; ++i)
    renderer->DrawUIQuad({300.0f + 68 * i, 44, 60, 60}, {1.0f, 0.3f, 0.45f, 1}, tex("Heart").get());
  for (int i = 0; i < 3; ++i)
    renderer->DrawUIQuad({150.0f + 80 * i, 800, 72, 72}, {1.0f, 0.85f, 0.2f, i < 2 ? 1.0f : 0.3f}, tex("Star").get());
  renderer->DrawUIQuad({40, 880, 110, 55}, {0.2f, 0.95f, 0.5f, 1}, tex("ToggleOn").get());
  renderer->DrawUIQuad({390, 880, 110, 55}, {0.7f, 0.7f, 0.75f, 1}, tex("ToggleOff").get());
  renderer->DrawUIQuad({420, 160, 100, 100}, {neon, 1.0f}, tex("Ring").get());
  renderer->EndFrame();
  const FrameStats stats = renderer->Stats();
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img));
  img.SavePng(OutDir() + "showcase.png");
  std::printf("showcase: %d draw calls, %d triangles, %d UI batches\n", stats.drawCalls,
              stats.triangles, stats.uiBatches);
  EXPECT_LT(stats.drawCalls, 100);
  // UI star at the bottom: yellow; first heart: pink.
  glm::u8vec4 star = img.At(186, 840);
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.g, 150);
  EXPECT_LT(star.b, 90);
  glm::u8vec4 heart = img.At(330, 78);
  EXPECT_GT(heart.r, 200);
  EXPECT_LT(heart.g, 120);
  // On the road ahead of the car: dark asphalt in the lane, a bright cyan edge line beside it.
  glm::ivec2 lane = Project(cam, {0.45f, 0, 4.0f}, W, H);
  glm::ivec2 edge = Project(cam, {-0.774f, 0, 4.0f}, W, H);
  glm::u8vec4 lanePx = img.At(lane.x, lane.y), edgePx = img.At(edge.x, edge.y);
  EXPECT_LT(lanePx.r + lanePx.g + lanePx.b, 200) << int(lanePx.r) << "," << int(lanePx.g) << "," << int(lanePx.b);
  EXPECT_GT(edgePx.g, 180);
  EXPECT_GT(edgePx.b, 180);
}

TEST(ProceduralTexturesTest, EveryLookIsDrawnAndTheRoadHasContrast) {
  const auto& names = ProceduralTextureNames();
  EXPECT_GE(names.size(), 40u + 10u);
  // Contact sheet of everything, 8 per row at 128 x 128.
  const int cell = 128, cols = 8, rows = static_cast<int>((names.size() + cols - 1) / cols);
  Image sheet(cols * cell, rows * cell, {40, 40, 40, 255});
  for (size_t i = 0; i < names.size(); ++i) {
    Image img;
    ASSERT_TRUE(GenerateTexture(names[i], img)) << names[i];
    ASSERT_FALSE(img.Empty()) << names[i];
    int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        glm::u8vec4 p = img.At(x * img.width / cell, y * img.height / cell);
        // Over a checker so alpha is visible.
        float a = p.a / 255.0f;
        float bg = ((x / 16 + y / 16) & 1) ? 70.0f : 30.0f;
        sheet.Set(ox + x, oy + y, glm::u8vec4(glm::vec3(p) * a + glm::vec3(bg) * (1 - a), 255.0f));
      }
  }
  sheet.SavePng(OutDir() + "textures.png");
  Image road;
  ASSERT_TRUE(GenerateTexture("Road_1", road));
  // Lane dark, edge line (u = 0.07) bright in the scheme's green.
  glm::u8vec4 lane = road.At(road.width * 3 / 10, 10), line = road.At(road.width * 7 / 100, 10);
  EXPECT_LT(lane.r + lane.g + lane.b, 90);
  EXPECT_GT(line.g, 200);
  // Schemes differ; unknown names do not exist.
  Image a, b;
  GenerateTexture("Pillar_0", a);
  GenerateTexture("Pillar_3", b);
  EXPECT_NE(a.pixels, b.pixels);
  EXPECT_FALSE(GenerateTexture("Road_9", a));
  EXPECT_TRUE(a.Empty());
}

TEST(RenderNull, DrawsOutsideTheViewAreCulled) {
  auto nullDevice = CreateGraphicsDevice({DeviceKind::Null, kW, kH});
  Renderer r(*nullDevice);
  Mesh box(BuildBox({}));
  Material m("Unlit");
  r.BeginFrame();
  r.BeginCamera(CameraView::LookAt({0, 0, 0}, {0, 0, 1}, 60, 0.5625f, 0.1f, 50.0f));
  r.Draw(box, m, At({0, 0, 5}));     // ahead
  r.Draw(box, m, At({0, 0, -5}));    // behind
  r.Draw(box, m, At({40, 0, 5}));    // far to the side
  r.Draw(box, m, At({0, 0, 80}));    // past the far plane
  r.Draw(box, m, At({1.2f, 0, 3}));  // straddling the edge: kept
  // A long beam turned 45 degrees, its middle off to the side: one end reaches into the view.
  r.Draw(box, m, glm::scale(At({5.0f, 0, 8}, -45.0f), glm::vec3(0.5f, 0.5f, 12.0f)));
  // One further out, turned the other way: wholly past the right-hand side.
  r.Draw(box, m, glm::scale(At({9.0f, 0, 8}, 45.0f), glm::vec3(0.5f, 0.5f, 12.0f)));
  r.EndFrame();
  EXPECT_EQ(r.Stats().drawCalls, 3);
  EXPECT_EQ(r.Stats().culled, 4);
}

// Runs only with a display (e.g. under xvfb-run): the window path gives the same pixels, also
// when the window was opened on another thread.
TEST(RenderWindow, WindowAndOffscreenDrawTheSamePixels) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  auto draw = [](DeviceKind kind, bool onAnotherThread, std::string& describe) {
    std::string error;
    const DeviceOptions options{kind, 200, 200, "render test", false};
    std::unique_ptr<GraphicsDevice> device;
    if (onAnotherThread) {
      WindowOpening opening(options);
      device = opening.Take(&error);
    } else {
      device = CreateGraphicsDevice(options, &error);
    }
    Image img;
    if (!device) {
      ADD_FAILURE() << error;
      return img;
    }
    describe = device->Describe();
    Renderer r(*device);
    Mesh box(BuildBox({}));
    Material m("Lit");
    m.SetColor({0.2f, 0.6f, 1.0f, 1});
    r.BeginFrame();
    r.BeginCamera(CameraView::LookAt({1.5f, 2, -3}, {0, 0, 0}, 60, 1.0f));
    r.Draw(box, m, glm::mat4(1.0f));
    r.EndFrame();
    EXPECT_TRUE(r.ReadPixels(img));
    return img;
  };
  std::string a, b, c;
  Image window = draw(DeviceKind::Window, false, a), offscreen = draw(DeviceKind::Surfaceless, false, b);
  Image handed = draw(DeviceKind::Window, true, c);
  std::printf("window: %s\noffscreen: %s\n", a.c_str(), b.c_str());
  ASSERT_FALSE(window.Empty());
  ASSERT_FALSE(offscreen.Empty());
  ASSERT_FALSE(handed.Empty());
  EXPECT_GT(window.At(100, 100).b, 150);
  EXPECT_EQ(window.pixels, offscreen.pixels);
  EXPECT_EQ(handed.pixels, window.pixels);
}

// A portrait picture in a landscape target: cameras, their viewports, the UI and its clipping all
// land inside the picture, bloom or not, and the bars beside it stay black.
TEST_F(RenderTest, APictureInsideTheTargetKeepsEveryDrawInsideAndTheBarsBlack) {
  RenderTarget target(300, 200);
  const FitRect picture{75, 0, 150, 200};
  for (bool bloom : {false, true}) {
    SCOPED_TRACE(bloom ? "bloom" : "no bloom");
    renderer->SetBloom(bloom);
    renderer->BeginFrame(&target, &picture);
    EXPECT_EQ(renderer->TargetWidth(), 150);
    EXPECT_EQ(renderer->TargetHeight(), 200);
    CameraView low;  // the whole picture, red
    low.clearColor = {1, 0, 0, 1};
    renderer->BeginCamera(low);
    renderer->EndCamera();
    CameraView high;  // its upper half, blue
    high.clearColor = {0, 0, 1, 1};
    high.viewport = {0.0f, 0.5f, 1.0f, 0.5f};
    renderer->BeginCamera(high);
    renderer->EndCamera();
    // UI pixels are the picture's, from its top-left corner.
    renderer->DrawUIQuad({0, 0, 75, 50}, {0, 1, 0, 1}, nullptr);
    const glm::ivec4 clip{0, 150, 150, 50};
    renderer->DrawUIQuad({0, 100, 150, 100}, {0, 1, 0, 1}, nullptr, {0, 1, 1, 0}, UITextureMode::Color, &clip);
    renderer->EndFrame();
    Image img;
    ASSERT_TRUE(renderer->ReadPixels(img));
    ASSERT_EQ(img.width, 300);
    for (glm::ivec2 bar : {glm::ivec2{5, 5}, {70, 100}, {74, 190}, {225, 10}, {295, 195}})
      EXPECT_EQ(img.At(bar.x, bar.y), glm::u8vec4(0, 0, 0, 255)) << bar.x << "," << bar.y;
    EXPECT_TRUE(IsMostly(img.At(112, 25), 1));   // the UI quad
    EXPECT_TRUE(IsMostly(img.At(187, 25), 2));   // upper camera beside it
    EXPECT_TRUE(IsMostly(img.At(150, 125), 0));  // lower camera, above the clip
    EXPECT_TRUE(IsMostly(img.At(150, 175), 1));  // the clipped quad's visible part
    EXPECT_TRUE(IsMostly(img.At(76, 175), 1));
  }
}

// The renderer skips binds and uniform values the driver already holds; these frames would show
// the stale texture or colour if it skipped one it should have sent.
TEST_F(RenderTest, RepeatedStateIsNotSentButChangesAlwaysShow) {
  Mesh box(BuildBox({}));
  CameraView cam = Camera();
  const glm::vec3 left(-1.5f, 0.5f, 2), right(1.5f, 0.5f, 2);
  auto red = Unlit({1, 0, 0, 1}), blue = Unlit({0, 0, 1, 1});
  auto frame = [&](const Material& l, const Material& r, Image& out) {
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(box, l, At(left));
    renderer->Draw(box, r, At(right));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(out));
  };
  Image img;
  frame(*red, *blue, img);
  const int firstChanges = renderer->Stats().stateChanges;
  EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, left)), 0));
  EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, right)), 2));
  // The same frame again: the program, textures and switches are still set from the last one.
  frame(*red, *blue, img);
  EXPECT_LT(renderer->Stats().stateChanges, firstChanges);
  // Swapped sides and a colour changed in place: same program, different uniform values.
  blue->SetColor({0, 1, 0, 1});
  frame(*blue, *red, img);
  EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, left)), 1));
  EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, right)), 0));
}

// Uniform names are found by their address first; a buffer that held one name and now holds
// another must give the new name's location, not the one remembered for the address.
TEST_F(RenderTest, UniformLocationsFollowTheNameNotItsAddress) {
  ShaderProgram p;
  std::string log;
  const std::string head = device->IsGLES() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  ASSERT_TRUE(p.Build(head + "uniform vec4 u_A;\nuniform vec4 u_B;\nvoid main() { gl_Position = u_A + u_B; }\n",
                      head + "out vec4 o;\nvoid main() { o = vec4(1.0); }\n", &log))
      << log;
  const int a = p.Location(std::string("u_A")), b = p.Location(std::string("u_B"));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_NE(a, b);
  char name[8] = "u_A";
  EXPECT_EQ(p.Location(static_cast<const char*>(name)), a);
  EXPECT_EQ(p.Location(static_cast<const char*>(name)), a);  // the remembered address
  name[2] = 'B';
  EXPECT_EQ(p.Location(static_cast<const char*>(name)), b);
  name[2] = 'C';
  EXPECT_EQ(p.Location(static_cast<const char*>(name)), -1);
}

// Small meshes sharing a material are drawn as one mesh built on the CPU once they have held
// still for a frame, and kept; a box that moves or whose mesh changes must show where and how it
// is now, on the frame it changes and on the frames after.
TEST_F(RenderTest, MergedDrawsFollowMovedAndChangedMeshes) {
  Mesh a(BuildBox({})), b(BuildBox({}));
  for (Mesh* m : {&a, &b})
    for (auto& c : m->EditData().colors) c = {1, 0, 0, 1};
  CameraView cam = Camera();
  // b stays nearer the camera than a, so the two keep their order in the merged mesh.
  const glm::vec3 left(-1.5f, 0.5f, 2), middle(0, 0.5f, 2), right(1.5f, 0.5f, 1.5f);
  auto white = Unlit({1, 1, 1, 1});
  Image img;
  auto frame = [&](glm::vec3 at, glm::vec3 bt) {
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    renderer->Draw(a, *white, At(at));
    renderer->Draw(b, *white, At(bt));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(img));
  };
  struct Step {
    glm::vec3 b;
    glm::vec4 bColour;  // set on b's mesh before the step
    glm::vec3 shown, empty;
    int bChannel;
  };
  const Step steps[] = {
      {middle, {1, 0, 0, 1}, middle, right, 0},  // first showing
      {right, {1, 0, 0, 1}, right, middle, 0},   // b moves
      {right, {0, 0, 1, 1}, right, middle, 2},   // b's mesh changes in place, standing still
  };
  for (const Step& s : steps) {
    if (s.bColour != b.Data().colors[0]) {
      for (auto& c : b.EditData().colors) c = s.bColour;
    }
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(testing::Message() << "step to b at x " << s.b.x << ", frame " << f);
      frame(left, s.b);
      if (f > 0) {
        EXPECT_EQ(renderer->Stats().drawCalls, 1);
      }
      EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, left)), 0));
      EXPECT_TRUE(IsMostly(Pixel(img, Project(cam, s.shown)), s.bChannel));
      EXPECT_LT(std::max(Pixel(img, Project(cam, s.empty)).r, Pixel(img, Project(cam, s.empty)).b), 60);
    }
  }
}

// A part that comes into view beside a kept merged mesh is drawn on its own next to it, in its
// material, until the run holds still for a frame and is merged again; another material's run
// built in that same frame draws only its own parts.
TEST_F(RenderTest, APartComingIntoViewIsDrawnBesideTheKeptMergedMesh) {
  Mesh boxes[5] = {Mesh(BuildBox({})), Mesh(BuildBox({})), Mesh(BuildBox({})), Mesh(BuildBox({})), Mesh(BuildBox({}))};
  for (Mesh& m : boxes)
    for (auto& col : m.EditData().colors) col = {1, 1, 1, 1};
  auto red = Unlit({1, 0, 0, 1}), blue = Unlit({0, 0, 1, 1});
  const CameraView cam = Camera();
  const glm::vec3 pa(-0.8f, 0.3f, 1), pb(0, 0.3f, 1), pc(0.8f, 0.3f, 1), pd(-0.8f, 0.3f, 4), pe(0.8f, 0.3f, 4);
  Image img;
  auto frame = [&](bool withA, bool withE) {
    renderer->BeginFrame();
    renderer->BeginCamera(cam);
    if (withA) renderer->Draw(boxes[0], *red, At(pa, 0, 0.4f));
    renderer->Draw(boxes[1], *red, At(pb, 0, 0.4f));
    renderer->Draw(boxes[2], *red, At(pc, 0, 0.4f));
    renderer->Draw(boxes[3], *blue, At(pd, 0, 0.4f));
    if (withE) renderer->Draw(boxes[4], *blue, At(pe, 0, 0.4f));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(img));
  };
  auto shows = [&](glm::vec3 p, int channel) { return IsMostly(Pixel(img, Project(cam, p)), channel); };
  struct Step {
    bool withA, withE;
    int draws;
  } steps[] = {
      {false, false, 3},  // the red run is seen for the first time: one by one
      {false, false, 2},  // held still: the red run merged, blue alone
      {false, true, 3},   // blue gains a part: drawn one by one, red merged
      {true, true, 3},    // a comes in beside the red mesh; blue held still and is merged
      {true, true, 2},    // both merged
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    frame(steps[i].withA, steps[i].withE);
    EXPECT_EQ(renderer->Stats().drawCalls, steps[i].draws);
    for (glm::vec3 p : {pb, pc}) EXPECT_TRUE(shows(p, 0));
    EXPECT_TRUE(shows(pd, 2));
    EXPECT_EQ(shows(pa, 0), steps[i].withA) << "a, beside the kept mesh";
    EXPECT_EQ(shows(pe, 2), steps[i].withE);
  }
}

// Copies of one material (each with its own identity, as a lamp's made for its colour) that still
// draw alike are drawn as one material, merged, also with one of them out of view; a copy given
// another colour is drawn apart, in its colour, from the frame it changes.
TEST_F(RenderTest, CopiesOfAMaterialThatDrawAlikeMergeAndOneThatChangesShowsApart) {
  Mesh a(BuildBox({})), b(BuildBox({})), c(BuildBox({}));
  for (Mesh* m : {&a, &b, &c})
    for (auto& col : m->EditData().colors) col = {1, 1, 1, 1};
  auto base = Unlit({1, 0, 0, 1});
  std::shared_ptr<Material> copyB = base->Clone(), copyC = base->Clone();
  const CameraView cam = Camera();
  CameraView turned = CameraView::LookAt({1.8f, 3, -5}, {1.8f, 0, 2}, 60.0f, float(kW) / kH);
  turned.clearColor = cam.clearColor;
  const glm::vec3 pa(2, 0.5f, 2), pb(0.5f, 0.5f, 2), pc(-1.5f, 0.5f, 2);
  Image img;
  auto frame = [&](const CameraView& view) {
    renderer->BeginFrame();
    renderer->BeginCamera(view);
    renderer->Draw(a, *base, At(pa));
    renderer->Draw(b, *copyB, At(pb));
    renderer->Draw(c, *copyC, At(pc));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(img));
  };
  auto shows = [&](const CameraView& view, glm::vec3 p, int channel) {
    return IsMostly(Pixel(img, Project(view, p)), channel);
  };
  for (int f = 0; f < 2; ++f) frame(cam);
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  for (glm::vec3 p : {pa, pb, pc}) EXPECT_TRUE(shows(cam, p, 0));
  frame(turned);
  EXPECT_EQ(renderer->Stats().culled, 1);
  EXPECT_EQ(renderer->Stats().drawCalls, 1) << "c's copy out of view, unchanged: the mesh is kept";
  EXPECT_TRUE(shows(turned, pb, 0));
  copyC->SetColor({0, 0, 1, 1});
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f << " after c's copy turned blue");
    frame(cam);
    EXPECT_TRUE(shows(cam, pa, 0));
    EXPECT_TRUE(shows(cam, pb, 0));
    EXPECT_TRUE(shows(cam, pc, 2));
    if (f > 0) {
      EXPECT_EQ(renderer->Stats().drawCalls, 2);
    }
  }
}

// A merged mesh is kept while a part it holds is out of view but unchanged, and as the parts'
// order by distance changes; a part that moves while out of view, or goes, never shows at its old
// place.
TEST_F(RenderTest, MergedDrawsKeepPartsOutOfViewOnlyWhileTheyStandStill) {
  Mesh a(BuildBox({})), b(BuildBox({})), c(BuildBox({}));
  for (Mesh* m : {&a, &b, &c})
    for (auto& col : m->EditData().colors) col = {1, 0, 0, 1};
  auto white = Unlit({1, 1, 1, 1});
  const CameraView cam = Camera();
  const glm::vec3 pa(-1.5f, 0.5f, 2), pb(0.5f, 0.5f, 2), pc(2, 0.5f, 2), away(0, 0.5f, -40);
  Image img;
  auto frame = [&](const CameraView& view, glm::vec3 at, glm::vec3 bt, bool withB) {
    renderer->BeginFrame();
    renderer->BeginCamera(view);
    renderer->Draw(a, *white, At(at));
    if (withB) renderer->Draw(b, *white, At(bt));
    renderer->Draw(c, *white, At(pc));
    renderer->EndCamera();
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(img));
  };
  auto red = [&](const CameraView& view, glm::vec3 p) { return IsMostly(Pixel(img, Project(view, p)), 0); };
  // The view moved right until a is out of it: b and c stay in.
  CameraView turned = CameraView::LookAt({1.8f, 3, -5}, {1.8f, 0, 2}, 60.0f, float(kW) / kH);
  turned.clearColor = cam.clearColor;
  for (int f = 0; f < 2; ++f) frame(cam, pa, pb, true);
  ASSERT_EQ(renderer->Stats().drawCalls, 1);
  frame(turned, pa, pb, true);
  EXPECT_EQ(renderer->Stats().culled, 1);
  EXPECT_EQ(renderer->Stats().drawCalls, 1) << "a out of view, unchanged: the mesh is kept";
  EXPECT_TRUE(red(turned, pb));
  EXPECT_TRUE(red(turned, pc));
  // From a little to the right c is nearer than a: the order by distance changes, the mesh is kept.
  CameraView shifted = CameraView::LookAt({0.6f, 3, -5}, {0.6f, 0, 2}, 60.0f, float(kW) / kH);
  shifted.clearColor = cam.clearColor;
  for (int f = 0; f < 2; ++f) frame(cam, pa, pb, true);
  frame(shifted, pa, pb, true);
  EXPECT_EQ(renderer->Stats().culled, 0);
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  for (glm::vec3 p : {pa, pb, pc}) EXPECT_TRUE(red(shifted, p));
  // Faults the kept mesh must not show: b moving out of view, or gone.
  struct Case {
    const char* what;
    bool withB;
  } cases[] = {{"b moves out of view", true}, {"b is gone", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (int f = 0; f < 2; ++f) frame(cam, pa, pb, true);
    ASSERT_EQ(renderer->Stats().drawCalls, 1);
    ASSERT_TRUE(red(cam, pb));
    for (int f = 0; f < 3; ++f) {
      frame(cam, pa, away, k.withB);
      EXPECT_FALSE(red(cam, pb)) << "frame " << f;
      EXPECT_TRUE(red(cam, pa)) << "frame " << f;
      EXPECT_TRUE(red(cam, pc)) << "frame " << f;
    }
  }
}
