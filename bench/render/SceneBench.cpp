// Frame time of a track-sized scene built the way the game builds it: GameObjects with
// MeshRenderer components (60 pieces: road, two walls and a pillar each, ~2000 triangles a piece),
// a ground plane, a chase camera, a HUD drawn through an overlay, all drawn by the RenderSystem
// inside Engine::Frame. "static" merges the pieces per material and ground cell.
// Set LP_NUM_THREADS to fix llvmpipe's thread count.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshBuilders.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "TrackMaterials.hpp"

using namespace engine;
using nlohmann::json;

namespace {

using Materials = TrackMaterials;

// A null `parent` leaves the object at the scene root, as the ground does; `at` is a position
// local to the parent, so a pillar moves and turns with its piece.
void AddRenderer(Transform* parent, const std::string& name, const json& mesh, std::shared_ptr<Material> mat,
                 bool isStatic, glm::vec3 at = glm::vec3(0.0f)) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->transform()->SetLocalPosition(at);
  auto* r = obj->AddComponent<MeshRenderer>();
  // Held disabled while the static flag, mesh and material go in, so enabling it below presents a
  // complete renderer, not one still lacking its mesh.
  r->SetEnabled(false);
  r->isStatic = isStatic;
  r->SetMesh(mesh);
  r->SetSharedMaterial(std::move(mat));
  r->SetEnabled(true);
}

// The winding track of the renderer's own benchmark: straights between alternating 90° curves.
size_t BuildTrack(const Materials& m, bool isStatic, glm::vec3& lo, glm::vec3& hi) {
  // The next piece starts at `pos`, turned by `yaw` degrees about the y axis; both are carried
  // from piece to piece.
  glm::vec3 pos(0.0f);
  float yaw = 0.0f;
  size_t triangles = 0;
  for (int i = 0; i < 60; ++i) {
    // Every third piece is a curve, and i / 3 alternates its side: piece 2 gives 0 and turns
    // right, piece 5 gives 1 and turns left.
    const bool curve = i % 3 == 2;
    json path = curve ? json{{"radius", 2.5}, {"angle", 90}, {"side", (i / 3) % 2 ? "left" : "right"}}
                      : json{{"angle", 0}, {"length", 4.0}};
    // The bounds cover the start points of the pieces, not their width or the far end of the last
    // one. The caller must pass them in inverted, or its initial values would stay in the result.
    lo = glm::min(lo, pos);
    hi = glm::max(hi, pos);
    GameObject* piece = GameObject::Create("Piece" + std::to_string(i));
    piece->transform()->SetPosition(pos);
    piece->transform()->SetEulerAngles({0, yaw, 0});
    json road = path;
    road["builder"] = "roadSector";
    road["segments"] = 100;
    AddRenderer(piece->transform(), "Road", road, curve ? m.curve : m.road, isStatic);
    for (float side : {-1.0f, 1.0f}) {
      json wall = path;
      wall["builder"] = "wallStrip";
      wall["offset"] = side * 0.95f;
      wall["segments"] = 100;
      AddRenderer(piece->transform(), side < 0 ? "WallL" : "WallR", wall, m.wall, isStatic);
    }
    // Read from the same JSON as the road and walls, so the pillar's place and the start of the
    // next piece follow the same path as the meshes.
    const ArcPath arc = ArcPath::FromJson(path);
    AddRenderer(piece->transform(), "Pillar",
                {{"builder", "cylinder"}, {"radius", 0.18}, {"height", 1.6}, {"segments", 32}, {"centre", {0, 0.8, 0}}},
                m.pillar, isStatic, arc.Point(0.5f, 1.6f));
    // Sums the road, two walls and pillar of this piece. The ground is added after the loop and
    // stays out of the total.
    for (auto* r : piece->GetComponentsInChildren<MeshRenderer>()) triangles += r->mesh()->TriangleCount();
    // The path's end point is local to the piece, so it is turned by the piece's own yaw before
    // being added; w = 0 makes it a direction. This has to come before `yaw` changes, or the step
    // would use the next piece's heading. Yaw goes from 0 to 90 after piece 2 and back to 0 after
    // piece 5, so the track advances in steps instead of closing on itself.
    pos += glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(yaw), {0, 1, 0}) * glm::vec4(arc.Point(1.0f), 0));
    yaw += curve ? (arc.side == TurnSide::Right ? 90.0f : -90.0f) : 0.0f;
  }
  AddRenderer(nullptr, "Ground", {{"builder", "groundPlane"}, {"size", {400, 400}}, {"tiling", {200, 200}}},
              m.ground, isStatic);
  return triangles;
}

// Builds the whole scene afresh for each run, renders one untimed frame, then times frames that
// each end in Finish(). The engine and render system are shared singletons, so what is set up here
// is undone at the end, before the next run.
void SceneFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool isStatic = state.range(2) != 0, bloom = state.range(3) != 0, overview = state.range(4) != 0;
  std::string error;
  auto device = CreateGraphicsDevice({DeviceKind::Surfaceless, w, h}, &error);
  // Leaves before Engine::Init, so a run without a device has nothing to tear down.
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& engine = Engine::Get();
  engine.Init();
  RegisterRenderComponents();
  RenderSettings::Reset();
  RenderSettings::fog = {true, {0.01f, 0.02f, 0.03f}, 9.0f, 30.0f};
  RenderSystem& rs = RenderSystem::Get();
  rs.SetDevice(device.get());
  rs.SetHighQuality(bloom);
  Materials mats;
  // Inverted on purpose: the first min and max against any real position replace both values.
  glm::vec3 lo(1e9f), hi(-1e9f);
  const size_t sceneTriangles = BuildTrack(mats, isStatic, lo, hi);
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  if (overview) {
    // High above the middle, so every piece is in view and nothing is culled.
    const glm::vec3 mid = (lo + hi) * 0.5f;
    // The height grows with the track's diagonal, so a longer track still fits. The -1 in z keeps
    // the view off the exact vertical, where a look-at with y as its up direction has no defined
    // roll.
    camObj->transform()->SetPosition(mid + glm::vec3(0, 2.2f * glm::length(hi - lo), -1.0f));
    camObj->transform()->LookAt(mid);
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 1000.0f;
    // From this height the distance fog would cover the track. Each run sets the fog again above,
    // so this does not carry over.
    RenderSettings::fog.enabled = false;
  } else {
    camObj->transform()->SetPosition({0, 3.2f, -3.4f});
    camObj->transform()->LookAt({0, 0, 2.8f});
    cam->farClipPlane = 120.0f;
  }
  auto panel = RenderAssets::LoadTexture("Textures/UI/RoundedPanel");
  auto star = RenderAssets::LoadTexture("Textures/UI/Star");
  // The lambda holds `panel` and `star` by reference, so the overlay must be removed before this
  // function returns. Sizes are for a width of 1080: at 540, s is 0.5 and the 1000-wide panel
  // becomes 500.
  const int hud = rs.AddOverlay([&](Renderer& r, int width, int) {
    const float s = width / 1080.0f;
    r.DrawUIQuad({40 * s, 40 * s, 1000 * s, 200 * s}, {0, 0, 0, 0.6f}, panel.get());
    for (int i = 0; i < 3; ++i)
      r.DrawUIQuad({(300 + 160 * i) * s, 1600 * s, 140 * s, 140 * s}, {1, 0.85f, 0.2f, 1}, star.get());
  });
  // Has to precede the frame it captures; asked for here, it falls in the untimed frame, whether
  // or not a picture is saved.
  rs.CaptureNextFrame();
  engine.Frame(1.0f / 60.0f);  // builds the static batches once
  if (const char* dir = std::getenv("SKID_BENCH_PNG"))
    rs.Captured().SavePng(std::string(dir) + "/scene_bench_" + std::to_string(w) + (overview ? "_overview" : "_chase") +
                          (isStatic ? "_static" : "") + (bloom ? "_bloom" : "") + ".png");
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    rs.GetRenderer()->Finish();  // count the rasterising, not just the submission
  }
  // Read while the scene still exists, since Shutdown follows; the draw figures are not averaged
  // over the loop.
  const FrameStats st = rs.Stats();
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["culled"] = st.culled;
  state.counters["uiBatches"] = st.uiBatches;
  state.counters["sceneTriangles"] = static_cast<double>(sceneTriangles);
  state.counters["renderers"] = static_cast<double>(rs.RendererCount());
  state.counters["batches"] = static_cast<double>(rs.StaticBatchCount());
  // The overlay goes while its textures are alive, and the scene goes before the device is
  // detached and the shared meshes and assets are dropped. `device` was declared before the
  // materials and textures, so it is destroyed after them.
  rs.RemoveOverlay(hud);
  engine.Shutdown();
  rs.SetDevice(nullptr);
  ClearSharedMeshes();
  RenderAssets::Clear();
}

}  // namespace

// Wall-clock time is used because llvmpipe rasterises on its own threads, which the main thread's
// CPU time would miss.
BENCHMARK(SceneFrame)
    ->ArgNames({"w", "h", "static", "bloom", "overview"})
    ->Args({540, 960, 0, 0, 0})
    ->Args({540, 960, 1, 0, 0})
    ->Args({540, 960, 1, 1, 0})
    ->Args({540, 960, 0, 0, 1})
    ->Args({540, 960, 1, 0, 1})
    ->Args({1080, 1920, 0, 0, 0})
    ->Args({1080, 1920, 1, 0, 0})
    ->Args({1080, 1920, 1, 1, 0})
    ->Args({1080, 1920, 0, 0, 1})
    ->Args({1080, 1920, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

BENCHMARK_MAIN();
