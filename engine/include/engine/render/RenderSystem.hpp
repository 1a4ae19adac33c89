#pragma once
// Draws the scene each frame: every enabled camera in depth order, with the enabled renderers,
// sprites, particles and trails it sees, then the overlays (the UI) and the bloom composite.
// Components join its lists when enabled and leave when disabled, so a frame never walks the
// scene. Without a device (headless) it draws nothing; particles, trails and cameras still update
// in their own components, so the game never depends on a GL context.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class SkidTrail;

class RenderSystem final : public EngineSystem {
 public:
  static RenderSystem& Get();

  // Draws into `device` from now on (nullptr: headless). The device must outlive the system's use
  // of it; call SetDevice(nullptr) before destroying it.
  void SetDevice(GraphicsDevice* device);
  GraphicsDevice* Device() const { return device_; }
  Renderer* GetRenderer() { return renderer_.get(); }

  // Bloom, the high-quality look; may change at any frame.
  void SetHighQuality(bool on);
  bool HighQuality() const { return highQuality_; }

  // Drawn after the cameras, in the order added, in pixels of the picture (`width` x `height`;
  // the window's shape may leave bars around it, see ScreenFit).
  using Overlay = std::function<void(Renderer&, int width, int height)>;
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  // Presents each frame on a window device (the app turns this off to read pixels first).
  bool presentEachFrame = true;
  // Reads the next drawn frame's pixels into Captured().
  void CaptureNextFrame() { capture_ = true; }
  const Image& Captured() const { return captured_; }

  // A look the game will show later (another colour scheme's textures, a fade between two): it
  // is drawn once out of sight in a frame after start-up with time to spare, so the frame that
  // first shows it does not pay for the driver's first draw of it. The looks of loaded
  // materials and of the particles, trails and sprites in the scene are found without asking.
  void Prewarm(const Material& look);
  // The same for a texture the UI will draw later (the combo digits).
  void PrewarmUI(const std::shared_ptr<Texture>& texture, UITextureMode mode = UITextureMode::Color);

  // Counts of the last drawn frame.
  const FrameStats& Stats() const { return stats_; }
  // Cells of merged static meshes (one draw each per camera that sees them).
  size_t StaticBatchCount() const;
  // Side of the square cells, on the ground, that static renderers are merged in.
  float staticCellSize = 16.0f;

  void Render() override;

  // Registries, called by the components.
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(SpriteRenderer* s);
  void Remove(SpriteRenderer* s);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(SkidTrail* t);
  void Remove(SkidTrail* t);

  size_t CameraCount() const { return cameras_.size(); }
  size_t RendererCount() const { return renderers_.size() + statics_.size(); }

 private:
  RenderSystem() = default;
  struct Batch;
  struct Warming;
  void WarmSome();
  void WarmUI();
  void Join();
  void DrawCamera(const Camera& cam, int width, int height);
  void AddStatic(MeshRenderer* r);
  void RemoveStatic(MeshRenderer* r);
  void CheckMovedStatics();
  void RebuildBatches();
  long long CellOf(const MeshRenderer& r) const;

  GraphicsDevice* device_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool highQuality_ = false;
  bool joined_ = false;
  bool capture_ = false;
  Image captured_;
  FrameStats stats_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;  // dynamic
  std::vector<MeshRenderer*> statics_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleSystem*> particles_;
  std::vector<SkidTrail*> trails_;
  std::vector<std::pair<int, Overlay>> overlays_;
  int nextOverlay_ = 1;
  std::map<long long, std::unique_ptr<Batch>> batches_;  // by cell
  std::vector<long long> dirtyCells_;
  std::vector<Billboard> scratch_;
  std::unique_ptr<Warming> warming_;
};

// Makes the render components known to prefab and scene files: Camera, MeshRenderer,
// SpriteRenderer, ParticleSystem, SkidTrail, Light, RenderEnvironment. Also sends the renderer's
// warnings to the engine log and points the render assets at the engine's assets folder.
void RegisterRenderComponents();

}  // namespace engine
