#pragma once
// The frame API the scene renderer calls:
//
//   renderer.BeginFrame();                       // or BeginFrame(&offscreenTarget)
//   for each enabled camera, lowest depth first:
//     renderer.BeginCamera(view);                // clears as the camera asks
//     renderer.Draw(mesh, material, model);      // queued, for every visible renderer
//     renderer.DrawBillboards(particles, n, mat);
//     renderer.EndCamera();                      // sorts and draws the queue
//   renderer.DrawUIQuad(...) / DrawUI(...)       // screen space, in submission order
//   renderer.EndFrame();                         // bloom composite, counts final
//   renderer.ReadPixels(image);                  // optional; then device.Present()
//
// Draws whose bounds lie outside the camera's view are dropped (counted in Stats().culled).
// Meshes and materials passed to Draw must stay alive until EndCamera. Opaque draws are sorted
// by shader and material (then front to back) to keep state changes and draw calls low;
// transparent ones back to front. With a null device nothing is drawn but the counts are the
// same as with GL, so headless runs can report them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ScreenFit.hpp"
#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTarget.hpp"

namespace engine {

class ShaderProgram;

enum ClearFlags : int { ClearNone = 0, ClearColor = 1, ClearDepth = 2 };

struct FogSettings {
  bool enabled = false;
  glm::vec3 color{0.0f};
  float start = 10.0f;  // units from the camera where fog begins
  float end = 40.0f;    // where it is total
};

struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  int clear = ClearColor | ClearDepth;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h as fractions of the target
  FogSettings fog;

  // Left-handed perspective camera at `eye` looking at `target`; fov in degrees (vertical).
  static CameraView LookAt(const glm::vec3& eye, const glm::vec3& target, float fovY, float aspect,
                           float nearPlane = 0.1f, float farPlane = 200.0f,
                           const glm::vec3& up = glm::vec3(0, 1, 0));
};

struct LightSettings {
  glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.5f));  // the way light travels
  glm::vec3 color{0.75f};
  glm::vec3 ambient{0.4f};
};

struct BloomSettings {
  float threshold = 0.6f;  // brightness where glow starts
  float intensity = 0.9f;
  int iterations = 2;      // blur passes at half resolution
};

// A camera-facing quad (particle, sprite).
struct Billboard {
  glm::vec3 position{0.0f};
  glm::vec2 size{1.0f};
  float rotation = 0.0f;  // degrees, about the view axis
  glm::vec4 color{1.0f};
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
};

// Screen space, pixels from the top-left corner of the target.
struct UIVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
  // AlphaOnly only: a texel's coverage is clamp(red * ramp.x + ramp.y, 0, 1), worked out for each
  // texel before filtering, so one distance-field atlas serves text of every size. ramp.x = 0:
  // red is the coverage itself.
  glm::vec2 ramp{0.0f};
};
enum class UITextureMode { Color, AlphaOnly };  // AlphaOnly: an R8 atlas, red is coverage (or its ramp)

struct FrameStats {
  int drawCalls = 0;      // scene and UI draws (not the bloom passes)
  int triangles = 0;
  int cameras = 0;
  int uiBatches = 0;
  int postPasses = 0;     // bloom draws
  int culled = 0;         // draws skipped as outside the camera's view
  // What the frame asked of the driver: binds, enables and blend/depth/viewport/scissor changes
  // sent (the same state asked for again is not sent), uniform values set, and bytes of vertex,
  // index and texture data uploaded. Zero with no GL.
  int stateChanges = 0;
  int uniformUploads = 0;
  int64_t uploadBytes = 0;
};

class Renderer {
 public:
  explicit Renderer(GraphicsDevice& device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts a frame into `target`, or into the device's framebuffer when null. `picture` is the
  // part of the target the frame is drawn in (the rest is cleared to black): cameras, the UI and
  // bloom see only it, as if it were the whole target. Null: all of the target.
  void BeginFrame(RenderTarget* target = nullptr, const FitRect* picture = nullptr);
  void BeginCamera(const CameraView& camera);
  void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model);
  void DrawBillboards(const Billboard* billboards, size_t count, const Material& material);
  void EndCamera();
  // Triangles (count a multiple of 3) with one texture (null: white). `clip` (x, y, w, h in
  // pixels, top-left origin) limits where they show. Calls with the same clip share one draw
  // call (which binds one picture and one one-channel texture) when they follow each other, or
  // when nothing given between them can touch the same pixels (so the picture is that of drawing
  // them in order).
  void DrawUI(const UIVertex* vertices, size_t count, const Texture* texture,
              UITextureMode mode = UITextureMode::Color, const glm::ivec4* clip = nullptr);
  // rect = x, y, w, h in pixels; uv = u0, v0 at the top-left corner, u1, v1 at the bottom-right
  // (v = 0 is the bottom of a picture, so a whole picture is {0, 1, 1, 0}).
  void DrawUIQuad(const glm::vec4& rect, const glm::vec4& color, const Texture* texture,
                  const glm::vec4& uv = {0.0f, 1.0f, 1.0f, 0.0f},
                  UITextureMode mode = UITextureMode::Color, const glm::ivec4* clip = nullptr);
  void EndFrame();
  // Between frames: sets up a draw with `m` as the scene would and draws nothing, so the driver
  // builds what it needs for that look now rather than at the look's first showing.
  void DrawUnseen(const Material& m);

  // Waits until the GPU has finished the frame (timing; a window's Present does it anyway).
  void Finish();
  // The pixels of the last frame's whole target (bars included), top row first. False with no GL.
  bool ReadPixels(Image& out);

  void SetBloom(bool enabled) { bloomEnabled_ = enabled; }
  bool BloomEnabled() const { return bloomEnabled_; }
  BloomSettings& Bloom() { return bloomSettings_; }
  LightSettings& Light() { return light_; }

  // Counts of the last finished frame (the current one while it runs).
  const FrameStats& Stats() const { return stats_; }
  // The picture's size: what cameras and the UI lay out in.
  int TargetWidth() const { return targetW_; }
  int TargetHeight() const { return targetH_; }
  FitRect Picture() const { return {picX_, picY_, targetW_, targetH_}; }
  bool HasGL() const { return gl_; }

 private:
  struct DrawItem {
    const Mesh* mesh;
    const Material* material;  // drawn with `look`, which draws exactly like it
    glm::mat4 model;
    float depth;
    uint32_t order;
    int queue;         // the material's, read once rather than at every comparison of the sort
    bool transparent;
    const Material* look = nullptr;
  };
  struct BloomChain;
  // Small meshes drawn one after another with one material, moved into the world on the CPU and
  // drawn as one. Kept while the meshes it holds stand in the same places, whether in view or not.
  struct MergedDraw {
    std::vector<std::pair<uint64_t, glm::mat4>> parts;  // mesh revision, model matrix
    std::vector<std::pair<uint64_t, glm::mat4>> lastRun;  // the last frame's run, while parts in view are drawn beside it
    std::unique_ptr<Mesh> mesh;
    bool built = false;  // mesh holds parts
    uint64_t usedFrame = 0;
  };

  // The program a look (a material's shader name, "UI", "#bright", ...) is drawn with; null if it
  // is unknown or failed to build.
  ShaderProgram* Program(const std::string& look);
  static bool Mergeable(const DrawItem& item);
  // The merged mesh of these draws, or null when they differ from the last frame's.
  const Mesh* Merged(const DrawItem* first, const DrawItem* last);
  // True when every part `m` holds is among these draws or culled this frame, unmoved (such a
  // part lies wholly outside the view and adds no pixel), and it holds at least one of these
  // draws; those it does not hold are left in extras_.
  bool Holds(const MergedDraw& m, const DrawItem* first, const DrawItem* last);
  // The first material queued for this camera that draws exactly like `m` (copies of one
  // material given their own identity, such as one per lamp for its colour, are mostly alike):
  // their draws sort and merge as one material's.
  const Material* LookOf(const Material& m);
  // True when a draw with `m` would be drawn with `look`.
  bool DrawnAs(const Material& m, const Material* look) const;
  void Flush(std::vector<DrawItem>& items);
  void ApplyMaterial(ShaderProgram& p, const Material& m);
  void FlushUI();
  void ResolveBloom();
  void BindTarget();
  // Where the picture starts in the framebuffer bound now: the bloom buffer is the picture alone.
  int OffsetX() const { return bloomActive_ ? 0 : picX_; }
  int OffsetY() const { return bloomActive_ ? 0 : picY_; }

  GraphicsDevice& device_;
  bool gl_;
  bool gles_;
  RenderTarget* target_ = nullptr;
  unsigned targetFbo_ = 0;
  int targetW_ = 0, targetH_ = 0;  // the picture
  int fullW_ = 0, fullH_ = 0;      // the whole target
  int picX_ = 0, picY_ = 0;        // the picture's corner in the target
  bool inFrame_ = false, inCamera_ = false;
  bool bloomEnabled_ = false, bloomActive_ = false;
  BloomSettings bloomSettings_;
  LightSettings light_;
  CameraView camera_;
  glm::mat4 viewProj_{1.0f};
  std::vector<DrawItem> queue_;
  std::vector<DrawItem> culled_;  // this camera's culled draws that a merged mesh may hold
  std::vector<std::pair<const Material*, const Material*>> looks_;  // this camera's materials, the look of each
  std::vector<uint8_t> partTaken_, culledTaken_;
  std::vector<const DrawItem*> extras_;  // the run's draws the merged mesh drawn now does not hold
  std::map<std::string, std::unique_ptr<ShaderProgram>> programs_;
  std::map<std::string, bool> failedPrograms_;
  std::map<const ShaderProgram*, uint32_t> preparedFor_;  // program -> camera serial
  uint32_t cameraSerial_ = 0;
  std::map<std::pair<const Material*, int>, MergedDraw> merged_;  // by material and camera of the frame
  uint64_t frameSerial_ = 0;
  int cameraInFrame_ = 0;
  std::vector<std::unique_ptr<Mesh>> billboardPool_;
  std::unique_ptr<Mesh> unseen_;  // DrawUnseen's triangle
  size_t billboardUsed_ = 0;
  // UI: the triangles given since the last camera, drawn at the next one or at the end of the
  // frame from one vertex buffer, as runs sharing a clip, each binding at most one picture and
  // one one-channel texture (RendererUI.cpp).
  struct UIState {
    bool clipOn = false;
    glm::ivec4 clip{0};
    bool hasPicture = false, hasGlyphs = false;
    const Texture* picture = nullptr;  // null: plain white
    const Texture* glyphs = nullptr;
    // Whether a draw with this texture, mode and clip may go out with this state.
    bool Takes(const Texture* texture, UITextureMode mode, const glm::ivec4* c) const {
      if (clipOn != (c != nullptr) || (c && clip != *c)) return false;
      if (mode == UITextureMode::AlphaOnly) return !hasGlyphs || glyphs == texture;
      return !hasPicture || picture == texture;
    }
    void Take(const Texture* texture, UITextureMode mode) {
      if (mode == UITextureMode::AlphaOnly) hasGlyphs = true, glyphs = texture;
      else hasPicture = true, picture = texture;
    }
  };
  struct UIDraw {  // one DrawUI call
    uint32_t first, count;  // in uiVerts_
    glm::vec4 bounds;       // x0, y0, x1, y1 in pixels
    int batch;
    int nextInBatch;        // the batch's next draw, -1 at its end
    bool text;              // from the one-channel texture
  };
  struct UIBatch {
    UIState state;
    glm::vec4 bounds;  // of all its draws
    int firstDraw, lastDraw;
    uint32_t vertices;
    uint32_t start;  // in the buffer
  };
  struct UIPackedVertex {
    glm::vec2 position, uv, ramp;
    uint8_t color[4];
    uint8_t text[4];  // [0]: 1 for a one-channel texture's triangle
  };
  struct UIBuffer {  // one per flush of a frame, kept with what it holds
    unsigned vao = 0, vbo = 0, generation = 0;
    size_t capacity = 0;  // bytes
    std::vector<UIPackedVertex> held;
  };
  int UIBatchFor(const Texture* texture, UITextureMode mode, const glm::ivec4* clip, const glm::vec4& bounds);
  void ReleaseUI();
  std::vector<UIVertex> uiVerts_;
  std::vector<UIDraw> uiDraws_;
  std::vector<UIBatch> uiBatches_;
  std::vector<UIPackedVertex> uiPacked_;
  std::vector<UIBuffer> uiBuffers_;
  int uiFlushes_ = 0;  // this frame's
  bool uiStarted_ = false;
  std::unique_ptr<BloomChain> bloom_;
  unsigned emptyVao_ = 0, emptyVaoGeneration_ = 0;
  FrameStats stats_;
  int64_t stateChangesBefore_ = 0, uniformUploadsBefore_ = 0, uploadBytesBefore_ = 0;
};

}  // namespace engine
