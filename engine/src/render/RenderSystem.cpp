/*
 * Draws the scene from lists that components join and leave. Static renderers with a mesh are
 * merged per ground cell: adding, moving or removing one marks its cell dirty, and the next Render
 * rebuilds the dirty cells before drawing. Render then runs the scene cameras by depth, the
 * overlays and the cameras above the UI, and spends what time is left on uploads. The lists hold
 * raw pointers, so a component must be removed before it dies.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/ScreenFit.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderLog.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/SkidTrail.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "render/Prewarm.hpp"

namespace engine {

// The static renderers of one ground cell merged by material and layer: one draw each.
struct RenderSystem::Batch {
  // Material and layer together are the merge key; the mesh stays null until RebuildBatches has
  // gathered all the part's geometry.
  struct Part {
    std::shared_ptr<Material> material;
    int layer = 0;
    std::unique_ptr<Mesh> mesh;
  };
  std::vector<Part> parts;
};

namespace {
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
  // A component added twice is still listed, and so drawn, once.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  // An absent item is ignored, so both OnDisable and a destructor may remove it; the others keep
  // their order.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Stays alive for the whole run, because the renderer queues a pointer to it until EndCamera.
const Material& FallbackMaterial() {
  static const auto m = std::make_shared<Material>("Lit");
  return *m;
}

// The range test comes first because shifting a 32-bit mask by a negative count or by 32 or more
// is undefined. With mask 5 (binary 101), layers 0 and 2 show and layer 1 does not.
bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
}  // namespace

RenderSystem& RenderSystem::Get() {
  // Never destroyed: components may leave their lists during static destruction.
  static RenderSystem* system = new RenderSystem;
  return *system;
}

// Joins the engine's systems on first need and only once, however many components are added.
void RenderSystem::Join() {
  if (joined_) return;
  joined_ = true;
  Engine::Get().AddSystem(this);
}

void RenderSystem::SetDevice(GraphicsDevice* device) {
  // The renderer keeps a reference to its device, so it goes before the device is replaced.
  renderer_.reset();
  batches_.clear();  // their GPU buffers belong to the old context
  dirtyCells_.clear();
  // Every cell that holds statics is marked, so the next Render builds the dropped batches again
  // for the new device.
  for (MeshRenderer* r : statics_) dirtyCells_.push_back(r->batchCell_);
  device_ = device;
  if (device_) renderer_ = std::make_unique<Renderer>(*device_);
  Join();
}

void RenderSystem::SetHighQuality(bool on) { highQuality_ = on; }

int RenderSystem::AddOverlay(Overlay overlay) {
  // Ids count upward and are not reused, so a stale id cannot remove a later overlay.
  overlays_.emplace_back(nextOverlay_, std::move(overlay));
  Join();
  return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

void RenderSystem::Add(Camera* c) { AddTo(cameras_, c); Join(); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Add(Light* l) { AddTo(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderSystem::Add(SpriteRenderer* s) { AddTo(sprites_, s); Join(); }
void RenderSystem::Remove(SpriteRenderer* s) { RemoveFrom(sprites_, s); }
void RenderSystem::Add(ParticleSystem* p) { AddTo(particles_, p); Join(); }
void RenderSystem::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
void RenderSystem::Add(SkidTrail* t) { AddTo(trails_, t); Join(); }
void RenderSystem::Remove(SkidTrail* t) { RemoveFrom(trails_, t); }

void RenderSystem::Add(MeshRenderer* r) {
  Join();
  // A static renderer without a mesh goes to the ordinary list, since its cell is worked out from
  // the mesh bounds.
  if (r->isStatic && r->mesh_ && !r->inBatch_) AddStatic(r);
  else if (!r->inBatch_) AddTo(renderers_, r);
}

void RenderSystem::Remove(MeshRenderer* r) {
  // Decided by where the renderer was put, not by isStatic, which may have changed since.
  if (r->inBatch_) RemoveStatic(r);
  else RemoveFrom(renderers_, r);
}

// Packs the cell of the mesh's world-space centre into one key, x in the high half and z in the
// low. Floor keeps cells even across zero: with a cell size of 10, x = -0.5 falls in cell -1, not
// 0. The mask stops a negative z from spilling into the x half: ix = 1, iz = -1 gives 0x1ffffffff.
long long RenderSystem::CellOf(const MeshRenderer& r) const {
  const glm::vec3 c = glm::vec3(r.batchedMatrix_ * glm::vec4(r.mesh_->LocalBounds().Centre(), 1.0f));
  const long long ix = static_cast<long long>(std::floor(c.x / staticCellSize));
  const long long iz = static_cast<long long>(std::floor(c.z / staticCellSize));
  return (ix << 32) ^ (iz & 0xffffffffLL);
}

void RenderSystem::AddStatic(MeshRenderer* r) {
  statics_.push_back(r);
  r->inBatch_ = true;
  // Must be stored before CellOf, which reads this matrix rather than the transform.
  r->batchedMatrix_ = r->transform()->localToWorldMatrix();
  r->batchCell_ = CellOf(*r);
  dirtyCells_.push_back(r->batchCell_);
}

void RenderSystem::RemoveStatic(MeshRenderer* r) {
  RemoveFrom(statics_, r);
  r->inBatch_ = false;
  // The merged mesh still contains this renderer until the cell is rebuilt.
  dirtyCells_.push_back(r->batchCell_);
}

void RenderSystem::CheckMovedStatics() {
  for (MeshRenderer* r : statics_) {
    const glm::mat4& m = r->transform()->localToWorldMatrix();
    if (m == r->batchedMatrix_) continue;
    // Both cells are marked: the old one must lose the geometry and the new one gain it. They may
    // be the same cell, which RebuildBatches sorts out.
    dirtyCells_.push_back(r->batchCell_);
    r->batchedMatrix_ = m;
    r->batchCell_ = CellOf(*r);
    dirtyCells_.push_back(r->batchCell_);
  }
}

void RenderSystem::RebuildBatches() {
  if (dirtyCells_.empty()) return;
  // Sorting brings repeats together for unique, so {7, 3, 7} becomes {3, 7} and each cell is built
  // once.
  std::sort(dirtyCells_.begin(), dirtyCells_.end());
  dirtyCells_.erase(std::unique(dirtyCells_.begin(), dirtyCells_.end()), dirtyCells_.end());
  for (long long cell : dirtyCells_) {
    auto batch = std::make_unique<Batch>();
    std::vector<MeshData> data;
    // Each dirty cell walks all statics, so the cost is dirty cells times statics. Material, layer
    // and mesh data are read only here; a change to them shows at the cell's next rebuild.
    for (MeshRenderer* r : statics_) {
      if (r->batchCell_ != cell) continue;
      const int layer = r->gameObject() ? r->gameObject()->layer : 0;
      auto mat = r->material_;
      // parts and data grow together, so index i names the same material and layer in both.
      size_t i = 0;
      while (i < batch->parts.size() && !(batch->parts[i].material == mat && batch->parts[i].layer == layer)) ++i;
      if (i == batch->parts.size()) {
        batch->parts.push_back({mat, layer, nullptr});
        data.emplace_back();
      }
      // Vertices are moved into world space here, which is why batches are later drawn with an
      // identity matrix.
      data[i].Append(r->mesh_->Data(), r->batchedMatrix_);
    }
    if (batch->parts.empty()) {
      // The last static has left the cell, so its old mesh must go or it would still be drawn.
      batches_.erase(cell);
      continue;
    }
    for (size_t i = 0; i < batch->parts.size(); ++i) batch->parts[i].mesh = std::make_unique<Mesh>(std::move(data[i]));
    batches_[cell] = std::move(batch);
  }
  dirtyCells_.clear();
}

// Counts merged parts, not cells: two cells with 3 and 1 parts give 4.
size_t RenderSystem::StaticBatchCount() const {
  size_t n = 0;
  for (const auto& [cell, b] : batches_) n += b->parts.size();
  return n;
}

// Queues everything this camera's mask lets through. The renderer sorts and draws at EndCamera, so
// queued meshes and materials must live until then.
void RenderSystem::DrawCamera(const Camera& cam, int width, int height) {
  Renderer& r = *renderer_;
  CameraView v = cam.BuildView(width, height);
  v.fog = RenderSettings::fog;
  r.BeginCamera(v);
  const uint32_t mask = cam.cullingMask;
  auto visible = [&](const Component* c) { return OnLayer(mask, c->gameObject()->layer); };
  // Each renderer's object, game object, transform and mesh lie apart in the heap, and the
  // driver's work since the last frame has pushed them all out of the cache: asking for the
  // ones a few places ahead while this one is tested keeps the walk from waiting on each.
  const size_t count = renderers_.size();
  for (size_t i = 0; i < count; ++i) {
    // The distances are staggered because each step reads what an earlier one fetched: the
    // renderer at 8 ahead, its game object and mesh at 4, the transform at 2.
    if (i + 8 < count) __builtin_prefetch(renderers_[i + 8]);
    if (i + 4 < count) {
      const MeshRenderer* ahead = renderers_[i + 4];
      __builtin_prefetch(ahead->gameObject());
      __builtin_prefetch(ahead->mesh_.get());
    }
    if (i + 2 < count)
      if (const GameObject* go = renderers_[i + 2]->gameObject()) __builtin_prefetch(go->transform());
    MeshRenderer* m = renderers_[i];
    if (!m->mesh_ || !visible(m)) continue;
    r.Draw(*m->mesh_, m->material_ ? *m->material_ : FallbackMaterial(), m->transform()->localToWorldMatrix());
  }
  for (const auto& [cell, batch] : batches_)
    for (const auto& part : batch->parts)
      if (OnLayer(mask, part.layer))
        r.Draw(*part.mesh, part.material ? *part.material : FallbackMaterial(), glm::mat4(1.0f));
  for (SpriteRenderer* s : sprites_) {
    if (!visible(s)) continue;
    Material& mat = *s->Material_();
    mat.SetColor(s->color);
    if (s->billboard) {
      Billboard b;
      const glm::vec3 scale = s->transform()->lossyScale();
      // The quad takes the object's world scale but not its rotation: size (2, 1) under scale (3,
      // 3, 3) becomes (6, 3).
      b.size = s->size * glm::vec2(scale.x, scale.y);
      // The pivot moves the quad off its object along the view's axes only roughly; billboards
      // are centred, which is what markers and glows want.
      b.position = s->transform()->position();
      r.DrawBillboards(&b, 1, mat);
    } else {
      r.Draw(s->QuadMesh(), mat, s->transform()->localToWorldMatrix());
    }
  }
  for (ParticleSystem* p : particles_) {
    if (p->particleCount() == 0 || p->screenSpace || !visible(p)) continue;
    // One buffer serves all systems; DrawBillboards copies the quads into its own mesh before
    // returning, so it can be refilled.
    scratch_.clear();
    p->CollectBillboards(scratch_);
    r.DrawBillboards(scratch_.data(), scratch_.size(), *p->material());
  }
  for (SkidTrail* t : trails_) {
    if (!visible(t)) continue;
    const Mesh& mesh = t->RibbonMesh();
    // The identity matrix means ribbon vertices are taken as world positions.
    if (!mesh.Data().Empty()) r.Draw(mesh, *t->material(), glm::mat4(1.0f));
  }
  r.EndCamera();
}

void RenderSystem::Render() {
  if (!renderer_) return;  // headless: the components keep simulating on their own
  FrameTimes& times = FrameTimes::Get();
  const int64_t cpu0 = times.Detailed() ? FrameTimes::ThreadCpuUs() : 0;
  // Must run before RebuildBatches, or a moved static would be drawn at its old place for a frame.
  CheckMovedStatics();
  RebuildBatches();
  Renderer& r = *renderer_;
  r.SetBloom(highQuality_);
  LightSettings light = RenderSettings::light;
  // Only the first listed light counts. It replaces direction and colour, while ambient stays from
  // RenderSettings; with no light, the settings are used whole.
  for (Light* l : lights_) {
    light.direction = l->transform()->forward();
    light.color = l->color * l->intensity;
    break;
  }
  r.Light() = light;
  // The window may have any shape; the game draws in its fitted picture (ScreenFit).
  const FitRect picture = ScreenFit::For(device_->Width(), device_->Height());
  r.BeginFrame(nullptr, &picture);
  const int w = r.TargetWidth(), h = r.TargetHeight();
  // Sorts a copy, so cameras_ keeps the order of adding, which settles equal depths: depths 1, 0,
  // 1 draw as second, first, third.
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : order)
    if (!c->overUI) DrawCamera(*c, w, h);
  if (order.empty()) {
    // Nothing looks at the scene: show black rather than whatever the buffer held.
    CameraView blank;
    r.BeginCamera(blank);
    r.EndCamera();
  }
  for (auto& [id, overlay] : overlays_) overlay(r, w, h);
  for (Camera* c : order)
    if (c->overUI) DrawCamera(*c, w, h);
  WarmUI();
  r.EndFrame();
  // Read after EndFrame, which fills in the state change and upload counts.
  stats_ = r.Stats();
  stats_.cameras = static_cast<int>(order.size());  // not the blank clear
  int64_t readBackUs = 0;
  if (capture_) {
    // A measuring tool's (the screenshot's), not the player's: set aside from the frame's time.
    capture_ = false;
    const int64_t read0 = FrameTimes::ThreadCpuUs();
    // Reads before Present, since a back buffer's contents are not guaranteed after a swap. A
    // failed read leaves an empty image.
    if (!r.ReadPixels(captured_)) captured_ = Image();
    readBackUs = FrameTimes::ThreadCpuUs() - read0;
    times.SetAside("picture read back", readBackUs);
  }
  const int64_t cpu1 = times.Detailed() ? FrameTimes::ThreadCpuUs() : 0;
  if (presentEachFrame) device_->Present();
  if (times.Detailed()) {
    times.Count("drawCalls", stats_.drawCalls);
    times.Count("triangles", stats_.triangles);
    times.Count("culled", stats_.culled);
    times.Count("stateChanges", stats_.stateChanges);
    times.Count("uniformUploads", stats_.uniformUploads);
    times.Count("uploadBytes", stats_.uploadBytes);
    // The read back lies between the two clocks, so it is taken out: 1800 us between them with 300
    // us of reading counts as 1500.
    times.Count("drawCpuUs", cpu1 - cpu0 - readBackUs);
    times.Count("presentCpuUs", FrameTimes::ThreadCpuUs() - cpu1);
  }
  // After the frame is shown, a slice of what was loaded for later (another colour scheme) goes
  // up: what the frame can spare up to half a millisecond, so no frame pays for a whole texture
  // and a heavy frame sends little.
  WarmSome();
  constexpr int64_t kFrameAimUs = 2000, kMostUploadUs = 500;
  // A frame that used 1700 us leaves 300 for uploads; one at 1200 is held to 500, and one at 2600
  // gets 0.
  const int64_t budget = std::clamp<int64_t>(kFrameAimUs - times.FrameCpuUs(), 0, kMostUploadUs);
  RenderAssets::UploadWaiting(budget);
}

void RegisterRenderComponents() {
  auto& reg = ComponentRegistry::Get();
  // Guards only the registrations; the log sink is set on every call, and the asset root whenever
  // Resources has one.
  if (reg.BeginGroup("engine/render")) {
    reg.Register<Camera>();
    reg.Register<MeshRenderer>();
    reg.Register<SpriteRenderer>();
    reg.Register<ParticleSystem>();
    reg.Register<SkidTrail>();
    reg.Register<Light>();
    reg.Register<RenderEnvironment>();
  }
  SetRenderLogSink([](std::string_view text) { Debug::LogWarning(std::string(text)); });
  if (!Resources::Root().empty()) RenderAssets::SetRoot(Resources::Root());
}

}  // namespace engine
