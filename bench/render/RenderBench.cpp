// Frame time of a track-sized scene on this machine's GL (llvmpipe under EGL surfaceless):
// ~60 pieces of ~2000 triangles each, road + walls + pillar per piece, a ground plane and a HUD.
// Set LP_NUM_THREADS to fix llvmpipe's thread count.
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/Renderer.hpp"
#include "TrackMaterials.hpp"

using namespace engine;

namespace {

// Builds a winding track once, then times drawing it frame after frame from a chase or an overview
// camera, with bloom on or off. The constructor lays the pieces end to end and hands each mesh to
// Add, which stores it, records a draw item and widens the extent. RenderTrack aims the overview
// camera from that extent and submits all the items plus a few HUD quads per frame. Items hold
// plain pointers into the scene's own meshes and inherited materials, so the scene must outlive
// its drawing.
struct TrackScene : TrackMaterials {
  std::vector<std::unique_ptr<Mesh>> meshes;
  struct Item {
    const Mesh* mesh;
    const Material* mat;
    glm::mat4 model;
  };
  std::vector<Item> items;
  size_t triangles = 0;
  // Starts inside out, so the first point added sets both corners.
  glm::vec3 lo{1e9f}, hi{-1e9f};  // track extent, for the overview camera

  TrackScene() {
    glm::vec3 pos(0.0f);
    float yaw = 0.0f;
    // Pieces 0 and 1 are straight, 2 turns right, 3 and 4 are straight, 5 turns left: 20 curves in
    // all, with yaw swinging between 0 and 90.
    for (int i = 0; i < 60; ++i) {
      // A winding track: straights between alternating 90-degree curves.
      ArcPath path = i % 3 == 2 ? ArcPath{2.5f, 90.0f, 0, (i / 3) % 2 ? TurnSide::Left : TurnSide::Right}
                                : ArcPath{2.5f, 0.0f, 4.0f, TurnSide::Left};
      glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), pos), glm::radians(yaw), {0, 1, 0});
      RoadSectorParams rp;
      rp.path = path;
      rp.segments = 100;
      MeshData walls;
      // Both sides go into one mesh, so a piece adds three items and the scene holds 60 * 3 + 1 =
      // 181.
      for (float side : {-1.0f, 1.0f}) {
        WallStripParams wp;
        wp.path = path;
        wp.offset = side * 0.95f;
        wp.segments = 100;
        walls.Append(BuildWallStrip(wp));
      }
      Add(BuildRoadSector(rp), path.Straight() ? *road : *curve, place);
      Add(std::move(walls), *wall, place);
      Add(BuildCylinder({0.18f, 1.6f, 32, true, 'y', {0, 0.8f, 0}}), *pillar,
          place * glm::translate(glm::mat4(1.0f), path.Point(0.5f, 1.6f)));
      // The piece's end point is local, so it is turned by the yaw the piece was placed with; this
      // has to run before yaw takes in the curve.
      pos += glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(yaw), {0, 1, 0}) * glm::vec4(path.Point(1.0f), 0));
      yaw += path.Straight() ? 0.0f : (path.side == TurnSide::Right ? 90.0f : -90.0f);
    }
    Add(BuildGroundPlane({{400, 400}, {200, 200}}), *ground, glm::mat4(1.0f));
  }
  void Add(MeshData d, const Material& m, glm::mat4 model) {
    triangles += d.TriangleCount();
    // The ground is recognised by its material's address and kept out of the extent, since its
    // size would push the overview camera much farther away.
    if (d.VertexCount() < 100000 && &m != ground.get())
      for (const auto& p : d.positions) {
        glm::vec3 q(model * glm::vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
    meshes.push_back(std::make_unique<Mesh>(std::move(d)));
    // The pointer stays valid as the vector grows, because each mesh lives in its own heap
    // allocation.
    items.push_back({meshes.back().get(), &m, model});
  }
};

void RenderTrack(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool overview = state.range(2) != 0, bloom = state.range(3) != 0;
  std::string error;
  auto device = CreateGraphicsDevice({DeviceKind::Surfaceless, w, h}, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the device and before the scene, so on return the scene goes first and the
  // device last.
  Renderer renderer(*device);
  renderer.SetBloom(bloom);
  TrackScene scene;
  auto panel = RenderAssets::LoadTexture("Textures/UI/RoundedPanel");
  auto star = RenderAssets::LoadTexture("Textures/UI/Star");
  // Chase view near the start, or high above so every piece is in view (no culling).
  CameraView cam = overview
      ? CameraView::LookAt((scene.lo + scene.hi) * 0.5f + glm::vec3(0, 2.2f * glm::length(scene.hi - scene.lo), 0),
                           (scene.lo + scene.hi) * 0.5f, 60.0f, float(w) / h, 1.0f, 1000.0f, {0, 0, 1})
      : CameraView::LookAt({0, 3.2f, -3.4f}, {0, 0, 2.8f}, 60.0f, float(w) / h, 0.1f, 120.0f);
  cam.fog = {!overview, {0.01f, 0.02f, 0.03f}, 9.0f, 30.0f};
  FrameStats stats;
  for (auto _ : state) {
    renderer.BeginFrame();
    renderer.BeginCamera(cam);
    for (const auto& it : scene.items) renderer.Draw(*it.mesh, *it.mat, it.model);
    renderer.EndCamera();
    // The HUD is laid out for a width of 1080: at w = 540 the scale is 0.5 and the panel's 1000
    // becomes 500.
    const float s = w / 1080.0f;
    renderer.DrawUIQuad({40 * s, 40 * s, 1000 * s, 200 * s}, {0, 0, 0, 0.6f}, panel.get());
    for (int i = 0; i < 3; ++i)
      renderer.DrawUIQuad({(300 + 160 * i) * s, 1600 * s, 140 * s, 140 * s}, {1, 0.85f, 0.2f, 1}, star.get());
    renderer.EndFrame();
    renderer.Finish();  // count the rasterising, not just the submission
    // Overwritten each iteration, so the counters describe the last frame alone, not a sum.
    stats = renderer.Stats();
  }
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["culled"] = stats.culled;
  state.counters["sceneTriangles"] = static_cast<double>(scene.triangles);
  // Repeats the loop count in TrackScene's constructor by hand; change both together.
  state.counters["pieces"] = 60;
}

}  // namespace

BENCHMARK(RenderTrack)
    ->ArgNames({"w", "h", "overview", "bloom"})
    ->Args({540, 960, 0, 0})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 0, 1})
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Args({1080, 1920, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

BENCHMARK_MAIN();
