// Scenes built from components and drawn offscreen by the render system; checks real pixels.
#include "engine/render/SceneRenderTestSupport.hpp"

#include "engine/core/Core.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkidTrail.hpp"
#include "engine/render/SpriteRenderer.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// The sample scene: a dark grid ground, two red neon boxes sharing one material asset, a lit blue
// box, a burst of yellow sparks, a white ribbon laid by a moving object, and a second camera that
// draws a green "car" (layer 8) over the game view.
const char* kSampleScene = R"({
  "objects": [
    {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
     "components": [{"type": "Light", "color": [0.8, 0.8, 0.8], "intensity": 1}]},
    {"name": "Environment", "components": [{"type": "RenderEnvironment", "ambient": [0.35, 0.35, 0.4],
      "fog": true, "fogColor": [0.02, 0.02, 0.05], "fogStart": 12, "fogEnd": 30}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "material": "Ground",
      "mesh": {"builder": "groundPlane", "size": [40, 40], "tiling": [20, 20]}}]},
    {"name": "LeftBox", "transform": {"position": [-1.2, 0.5, 1]},
     "components": [{"type": "MeshRenderer", "material": "Neon", "mesh": {"builder": "box"}}]},
    {"name": "RightBox", "transform": {"position": [1.2, 0.5, 1]},
     "components": [{"type": "MeshRenderer", "material": "Neon", "mesh": {"builder": "box"}}]},
    {"name": "BlueBox", "transform": {"position": [0, 0.5, 4], "rotation": [0, 30, 0]},
     "components": [{"type": "MeshRenderer", "material": "BlueLit", "mesh": {"builder": "box"}}]},
    {"name": "Sparks", "transform": {"position": [0, 2.6, 1]},
     "components": [{"type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0,
       "bursts": [{"time": 0, "count": 80}], "startLifetime": 3, "startSpeed": [0.1, 0.35],
       "startSize": [0.12, 0.22], "startColor": [1, 0.8, 0.2, 1], "shape": {"type": "sphere", "radius": 0.1},
       "colorOverLifetime": [[1, 1, 1, 1], [1, 0.6, 0.2, 0.6]], "randomSeed": 7}]},
    {"name": "Marker", "transform": {"position": [1.5, 0.02, -0.5]},
     "components": [{"type": "SpriteRenderer", "texture": "Textures/UI/Star", "color": [1, 0.85, 0.2, 1],
       "size": [0.8, 0.8], "plane": "xz"}]},
    {"name": "TrailMaker", "transform": {"position": [-2, 0.02, -1]},
     "components": [{"type": "SkidTrail", "width": 0.3, "color": [1, 1, 1, 1], "texture": "Textures/White",
       "minVertexDistance": 0.05}]},
    {"name": "Car", "layer": 8, "transform": {"position": [50, 1.6, 50]},
     "components": [{"type": "MeshRenderer", "material": "CarGreen",
       "mesh": {"builder": "carBody", "length": 1.2, "width": 0.6, "height": 0.4}}]},
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -5]},
     "components": [{"type": "Camera", "fieldOfView": 60, "near": 0.1, "far": 100,
       "clearColor": [0.02, 0.02, 0.05, 1], "depth": 0, "cullingMask": -257}]},
    {"name": "Result Camera", "transform": {"position": [50, 2.2, 43]},
     "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "depth", "depth": 1,
       "cullingMask": 256}]}
  ]
})";

// Loads the sample scene afresh for every test and keeps raw pointers into it, which stay null
// when SetUp skips. Two masks split the drawing: -257 has every bit but 256, so the main camera
// leaves out layer 8, and 256 is layer 8 alone, so the result camera takes just the car. That
// camera clears depth but not colour and has the higher depth value, so the car lands on top of
// the finished game view.
class SampleScene : public SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function alone, so without this check the
    // scene would be built with no device to draw it.
    if (IsSkipped()) return;
    // Material files go out before the scene is built, since the scene names its materials; the
    // base SetUp has already pointed the asset root at this folder and emptied the cache.
    WriteMaterial("Ground", {{"shader", "Unlit"}, {"_MainTex", "Textures/Grid"},
                             {"_Color", {0.05, 0.16, 0.2, 1}}, {"_MainTex_ST", {1, 1, 0, 0}}});
    WriteMaterial("Neon", {{"shader", "Unlit"}, {"_Color", {1, 0.1, 0.15, 1}}});
    WriteMaterial("BlueLit", {{"shader", "Lit"}, {"_Color", {0.2, 0.35, 1, 1}}});
    WriteMaterial("CarGreen", {{"shader", "Lit"}, {"_Color", {0.2, 1, 0.3, 1}}});
    // Anything logged while the scene loads fails the test, even when the build itself reports
    // success.
    LogCapture capture;
    ASSERT_TRUE(BuildSceneFromJson(json::parse(kSampleScene), Engine::Get().ActiveScene(), "sample"));
    for (const auto& line : capture.Lines()) ADD_FAILURE() << "load: " << line.text;
    main = GameObject::Find("Main Camera")->GetComponent<Camera>();
    result = GameObject::Find("Result Camera")->GetComponent<Camera>();
    main->transform()->LookAt({0, 0, 2});
    // Aims left of and below the car at (50, 1.6, 50), so the car appears off centre, up and to
    // the right.
    result->transform()->LookAt({49.3f, 0.2f, 50});
    trail = GameObject::Find("TrailMaker");
  }
  // Drives the trail maker across the view, then one more frame to capture.
  Image Run() {
    // 41 steps take x from -2 to 2. At 0.1 a step, twice the trail's minVertexDistance of 0.05, no
    // step is too short to lay a point, and a frame must run after each one for the trail to see
    // it.
    for (int i = 0; i <= 40; ++i) {
      trail->transform()->SetPosition({-2.0f + 0.1f * i, 0.02f, -1.0f});
      Frames(1);
    }
    return Capture();
  }
  Camera* main = nullptr;
  Camera* result = nullptr;
  GameObject* trail = nullptr;
};

}  // namespace

// Sample points are world positions projected through the camera that should see them, so the
// checks don't hold fixed pixel coordinates and follow a change of camera or image size.
TEST_F(SampleScene, DrawsEveryKindOfRendererWhereItStands) {
  Image img = Run();
  ASSERT_FALSE(img.Empty());
  img.SavePng(OutDir() + "scene_sample.png");
  EXPECT_EQ(RenderSystem::Get().Stats().cameras, 2);

  // Neon red is about (255, 26, 38), far past the lead of 60 that IsMostly wants. The boxes stand
  // about 6.6 units from the camera, short of the fog start at 12, so fog doesn't dull them.
  EXPECT_TRUE(IsMostly(At(img, *main, {-1.2f, 0.5f, 1}), 0));
  EXPECT_TRUE(IsMostly(At(img, *main, {1.2f, 0.5f, 1}), 0));
  EXPECT_TRUE(IsMostly(At(img, *main, {0, 0.5f, 4}), 2));
  // The ribbon is laid where the maker passed; beside it the ground stays dark.
  glm::u8vec4 onTrail = At(img, *main, {0, 0.02f, -1});
  // x = 0 is where the maker stood at step 20. High blue as well as high red tells the white
  // ribbon from the yellow star and sparks.
  EXPECT_GT(onTrail.r, 200);
  EXPECT_GT(onTrail.b, 200);
  // 0.6 from the ribbon's middle line, well outside its half width of 0.15. Brightness sums three
  // channels, so white would be 765.
  EXPECT_LT(Brightness(At(img, *main, {0, 0.02f, -1.6f})), 200);
  // Sparks glow yellow: red and green well above blue.
  glm::u8vec4 spark = At(img, *main, {0, 2.6f, 1});
  EXPECT_GT(spark.r, 150);
  EXPECT_GT(spark.g, 100);
  EXPECT_GT(spark.r, spark.b + 60);
  // The star marker lies on the road.
  glm::u8vec4 star = At(img, *main, {1.5f, 0.02f, -0.5f});
  EXPECT_GT(star.r, 150);
  // White would pass the red check too; the low blue bound shows the star's own tint, whose blue
  // is 0.2.
  EXPECT_LT(star.b, 120);
  // The result camera draws the car over the game view, which the main camera does not draw.
  EXPECT_TRUE(IsMostly(At(img, *result, {50, 1.75f, 50}), 1));
}

// Turns cameras off in two ways, by disabling the component and by deactivating its object, and
// expects both to drop out of the camera count.
TEST_F(SampleScene, ACameraSwitchedOffDrawsNothing) {
  Image both = Run();
  const glm::vec3 car(50, 1.75f, 50);
  // Proves the car shows to begin with; otherwise its absence below would mean nothing.
  ASSERT_TRUE(IsMostly(At(both, *result, car), 1));

  result->SetEnabled(false);
  Image mainOnly = Capture();
  EXPECT_EQ(RenderSystem::Get().Stats().cameras, 1);
  // A disabled camera can still project a point, so this reads the very pixel where the car was.
  EXPECT_FALSE(IsMostly(At(mainOnly, *result, car), 1));
  EXPECT_TRUE(IsMostly(At(mainOnly, *main, {-1.2f, 0.5f, 1}), 0));

  main->gameObject()->SetActive(false);
  Image none = Capture();
  EXPECT_EQ(RenderSystem::Get().Stats().cameras, 0);
  EXPECT_EQ(RenderSystem::Get().Stats().drawCalls, 0);
  // Exact zero is the point here: the main camera's clear colour is dark but not black, so either
  // that clear or a leftover of the last frame would show.
  for (glm::ivec2 p : {glm::ivec2(5, 5), glm::ivec2(kW / 2, kH / 2), glm::ivec2(kW - 3, kH - 3)})
    EXPECT_EQ(Brightness(none.At(p.x, p.y)), 0);

  // With the main camera still off, nothing is drawn beneath, and the result camera must manage by
  // itself.
  result->SetEnabled(true);
  Image resultOnly = Capture();
  EXPECT_TRUE(IsMostly(At(resultOnly, *result, car), 1));
}

TEST_F(SampleScene, ChangingASharedMaterialRecoloursEveryRendererUsingIt) {
  Image before = Run();
  auto* left = GameObject::Find("LeftBox")->GetComponent<MeshRenderer>();
  auto* right = GameObject::Find("RightBox")->GetComponent<MeshRenderer>();
  // Both renderers have to hold the same material object, not equal copies, or recolouring through
  // one could not reach the other.
  ASSERT_EQ(left->sharedMaterial(), right->sharedMaterial());
  ASSERT_EQ(left->mesh(), right->mesh());  // one mesh for one set of builder parameters
  ASSERT_TRUE(IsMostly(At(before, *main, {1.2f, 0.5f, 1}), 0));

  left->sharedMaterial()->SetColor({0.1f, 0.3f, 1.0f, 1.0f});
  Image after = Capture();
  after.SavePng(OutDir() + "scene_shared_recolour.png");
  EXPECT_TRUE(IsMostly(At(after, *main, {-1.2f, 0.5f, 1}), 2));
  EXPECT_TRUE(IsMostly(At(after, *main, {1.2f, 0.5f, 1}), 2));
  // Loading by name gives back the recoloured object, so the change was made to the cached asset
  // and not to a private copy of the left box.
  EXPECT_EQ(RenderAssets::LoadMaterial("Neon").get(), left->sharedMaterial());

  // A renderer's own copy leaves the asset, and the other renderer, alone.
  right->material()->SetColor({1.0f, 0.9f, 0.1f, 1.0f});
  Image own = Capture();
  EXPECT_TRUE(IsMostly(At(own, *main, {-1.2f, 0.5f, 1}), 2));
  glm::u8vec4 yellow = At(own, *main, {1.2f, 0.5f, 1});
  // IsMostly can't judge yellow: with red near 255 and green near 230, green + 60 exceeds red and
  // it would answer false. Hence the separate bounds.
  EXPECT_GT(yellow.r, 200);
  EXPECT_GT(yellow.g, 180);
  EXPECT_LT(yellow.b, 80);
}

TEST_F(SampleScene, TheTrailStaysOnTheRoadAfterItsObjectIsDetached) {
  // The maker rides on a car that moves on; once detached, the laid ribbon stays where it was.
  auto* car = GameObject::Create("Racer");
  auto* holder = GameObject::Create("Skid Trails Left");
  car->transform()->SetPosition({-2, 0.02f, -1});
  trail->transform()->SetParent(car->transform(), false);
  // A zero offset puts the maker exactly on the car, so the car's positions below are also the
  // ribbon's.
  trail->transform()->SetLocalPosition({0, 0, 0});
  for (int i = 0; i <= 40; ++i) {
    car->transform()->SetPosition({-2.0f + 0.1f * i, 0.02f, -1.0f});
    Frames(1);
  }
  auto* skid = trail->GetComponent<SkidTrail>();
  // Plain auto makes a copy, so this snapshot stays as it was while the trail runs on.
  const auto laid = skid->points();
  ASSERT_GE(laid.size(), 20u);
  // Changing the parent is all that detaching means here; nothing tells the SkidTrail to stop.
  trail->transform()->SetParent(holder->transform());
  // The holder moves about 0.11 a frame and the car 0.2, both beyond minVertexDistance, so a trail
  // that still followed either one would gain points.
  for (int i = 0; i < 30; ++i) {
    car->transform()->Translate({0, 0, 0.2f}, true);
    holder->transform()->Translate({0.05f, 0, 0.1f}, true);  // even a moving holder adds nothing
    Frames(1);
  }
  ASSERT_EQ(skid->points().size(), laid.size());
  // The newest point is the one a trail still tied to its object would drag along.
  EXPECT_EQ(skid->points().back().position, laid.back().position);
  Image img = Capture();
  img.SavePng(OutDir() + "scene_trail_detached.png");
  EXPECT_GT(Brightness(At(img, *main, {0, 0.02f, -1})), 600);
  EXPECT_LT(Brightness(At(img, *main, {0, 0.02f, 0.5f})), 200);  // nothing where the car went
}

TEST_F(SampleScene, BloomSwitchesOnAndOffAtRunTime) {
  Image plain = Run();
  // The quality switch lives in the shared RenderSystem; TearDown turns it off so that a test
  // starts from zero passes.
  ASSERT_EQ(RenderSystem::Get().Stats().postPasses, 0);
  RenderSystem::Get().SetHighQuality(true);
  Image glow = Capture();
  glow.SavePng(OutDir() + "scene_bloom.png");
  EXPECT_GT(RenderSystem::Get().Stats().postPasses, 0);
  // Just beside the neon box the glow lights the dark ground.
  glm::vec3 s = main->WorldToScreenPoint({0.55f, 0.5f, 0.5f}, kW, kH);
  // Worked out once, so both images are read at the same pixel.
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
  // The casts to int make the message print numbers; a u8 channel would be streamed as a
  // character.
  EXPECT_GT(glow.At(x, y).r, plain.At(x, y).r + 8) << int(glow.At(x, y).r) << " vs " << int(plain.At(x, y).r);
  RenderSystem::Get().SetHighQuality(false);
  // The picture is not needed, but Stats tells of the last frame drawn, so one must run after the
  // switch.
  Capture();
  EXPECT_EQ(RenderSystem::Get().Stats().postPasses, 0);
}

TEST_F(SceneRenderTest, StaticRenderersMergeIntoFewDrawsAndFollowAMove) {
  WriteMaterial("Neon", {{"shader", "Unlit"}, {"_Color", {1, 0.1, 0.15, 1}}});
  Camera* cam = MakeCamera({0, 9, -6}, {0, 0, 3});
  std::vector<GameObject*> boxes;
  // A grid of 6 by 6, one unit apart: i % 6 gives the column and the integer i / 6 the row. Box 7
  // thus stands at x = -2.5 + 1 = -1.5, z = 1. Boxes 0.5 wide leave gaps of 0.5 between them.
  for (int i = 0; i < 36; ++i) {
    auto* obj = GameObject::Create("Box" + std::to_string(i));
    obj->transform()->SetPosition({-2.5f + (i % 6), 0.2f, (i / 6) * 1.0f});
    auto* r = obj->AddComponent<MeshRenderer>();
    r->isStatic = true;
    r->SetEnabled(false);  // static is read when the renderer joins the lists
    r->SetMesh(json{{"builder", "box"}, {"size", {0.5, 0.4, 0.5}}});
    ASSERT_TRUE(r->SetSharedMaterial("Neon"));
    r->SetEnabled(true);
    boxes.push_back(obj);
  }
  Image merged = Capture();
  const int mergedDraws = RenderSystem::Get().Stats().drawCalls;
  // Unmerged, 36 boxes would take 36 draws.
  EXPECT_LE(mergedDraws, 4);
  EXPECT_GE(RenderSystem::Get().StaticBatchCount(), 1u);
  for (auto* b : boxes) EXPECT_TRUE(IsMostly(At(merged, *cam, b->transform()->position()), 0)) << b->name;

  // Moving a static renderer rebuilds its batch.
  boxes[0]->transform()->SetPosition({0.0f, 0.2f, -1.5f});
  Image moved = Capture();
  EXPECT_TRUE(IsMostly(At(moved, *cam, {0.0f, 0.2f, -1.5f}), 0));
  // The old place must be empty as well, or the batch would still hold the box's former geometry.
  EXPECT_FALSE(IsMostly(At(moved, *cam, {-2.5f, 0.2f, 0.0f}), 0));
  // Destroying one takes it out of the batch.
  Destroy(boxes[7]);
  // A full frame passes before the capture, so the check holds whether Destroy acts at once or at
  // the frame's end.
  Frames(1);
  Image gone = Capture();
  // Written out as numbers because boxes[7] no longer points to a live object. Its neighbour, box
  // 8 at x = -0.5, must survive the rebuild.
  EXPECT_FALSE(IsMostly(At(gone, *cam, {-1.5f, 0.2f, 1.0f}), 0));
  EXPECT_TRUE(IsMostly(At(gone, *cam, {-0.5f, 0.2f, 1.0f}), 0));
}

TEST_F(SceneRenderTest, OverlaysDrawAfterTheCameras) {
  MakeCamera({0, 3, -5}, {0, 0, 2});
  int calls = 0;
  // The callback holds a reference to the local calls, so it has to be removed before this test
  // returns; the RenderSystem outlives it.
  const int id = RenderSystem::Get().AddOverlay([&](Renderer& r, int w, int h) {
    ++calls;
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    r.DrawUIQuad({10, 10, 50, 40}, {0, 1, 0, 1}, nullptr);
  });
  Image img = Capture();
  RenderSystem::Get().RemoveOverlay(id);
  EXPECT_EQ(calls, 1);
  // (30, 30) lies inside the quad, and the scene behind is just the dark clear colour, so green
  // can come from the overlay alone.
  EXPECT_TRUE(IsMostly(img.At(30, 30), 1));
  Image without = Capture();
  // A second frame has run and the count stands still: removal stops the call itself, not merely
  // its drawing.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsMostly(without.At(30, 30), 1));
}
