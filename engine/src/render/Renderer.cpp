// Frame, cameras and the scene queue. UI batching is in RendererUI.cpp, bloom in Bloom.cpp.
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderLog.hpp"
#include "engine/render/Shader.hpp"
#include "render/Bloom.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/ShaderSources.hpp"

namespace engine {

CameraView CameraView::LookAt(const glm::vec3& eye, const glm::vec3& target, float fovY,
                              float aspect, float nearPlane, float farPlane, const glm::vec3& up) {
  CameraView c;
  c.position = eye;
  c.view = glm::lookAtLH(eye, target, up);
  c.projection = glm::perspectiveLH(glm::radians(fovY), aspect, nearPlane, farPlane);
  return c;
}

Renderer::Renderer(GraphicsDevice& device)
    : device_(device), gl_(device.HasGL()), gles_(device.IsGLES()) {
  // Every program is compiled and linked now, before the first frame, not on its first draw.
  if (gl_)
    for (const char* name : {shaders::kLit, shaders::kTextureMix, shaders::kUI, "#bright", "#blur",
                             "#composite"})
      Program(name);
}

Renderer::~Renderer() { ReleaseUI(); }

ShaderProgram* Renderer::Program(const std::string& look) {
  // The scene looks share programs; the UI and the bloom passes have their own.
  const char* scene = shaders::SceneProgram(look);
  const std::string name = scene ? scene : look;
  auto it = programs_.find(name);
  if (it != programs_.end()) return it->second.get();
  if (failedPrograms_.count(name)) return nullptr;
  std::string vs, fs, log;
  bool known = true;
  if (name == shaders::kUI) {
    vs = shaders::UIVertex(gles_);
    fs = shaders::UIFragment(gles_);
  } else if (name == "#bright") {
    vs = shaders::FullscreenVertex(gles_);
    fs = shaders::BrightPassFragment(gles_);
  } else if (name == "#blur") {
    vs = shaders::FullscreenVertex(gles_);
    fs = shaders::BlurFragment(gles_);
  } else if (name == "#composite") {
    vs = shaders::FullscreenVertex(gles_);
    fs = shaders::CompositeFragment(gles_);
  } else {
    known = shaders::SceneShader(name, gles_, vs, fs);
  }
  auto p = std::make_unique<ShaderProgram>();
  if (!known || !p->Build(vs, fs, &log)) {
    RenderWarning(known ? "shader " + name + " failed: " + log
                        : "unknown shader \"" + name + "\"; drawing with Lit");
    failedPrograms_[name] = true;
    return nullptr;
  }
  return (programs_[name] = std::move(p)).get();
}

void Renderer::BindTarget() {
  gl::State::Get().BindFramebuffer(bloomActive_ ? bloom_->scene->Framebuffer() : targetFbo_);
}

void Renderer::BeginFrame(RenderTarget* target, const FitRect* picture) {
  target_ = target;
  fullW_ = target ? target->Width() : device_.Width();
  fullH_ = target ? target->Height() : device_.Height();
  const FitRect pic = picture ? *picture : FitRect{0, 0, fullW_, fullH_};
  picX_ = pic.x;
  picY_ = pic.y;
  targetW_ = pic.width;
  targetH_ = pic.height;
  stats_ = FrameStats();
  inFrame_ = true;
  ++frameSerial_;
  cameraInFrame_ = 0;
  uiStarted_ = false;
  billboardUsed_ = 0;
  uiVerts_.clear();
  uiDraws_.clear();
  uiBatches_.clear();
  uiFlushes_ = 0;
  if (!gl_) return;
  const gl::Counts& counts = gl::Counted();
  stateChangesBefore_ = counts.stateChanges;
  uniformUploadsBefore_ = counts.uniformUploads;
  uploadBytesBefore_ = counts.uploadBytes;
  targetFbo_ = target ? target->Framebuffer() : device_.DefaultFramebuffer();
  bloomActive_ = bloomEnabled_;
  if (bloomActive_) {
    if (!bloom_) bloom_ = std::make_unique<BloomChain>();
    bloomActive_ = bloom_->Ensure(targetW_, targetH_);
  }
  gl::State& state = gl::State::Get();
  state.Enable(GL_SCISSOR_TEST, false);
  if (targetW_ < fullW_ || targetH_ < fullH_) {
    // The bars around the picture: black, and never drawn over.
    state.BindFramebuffer(targetFbo_);
    state.Viewport(0, 0, fullW_, fullH_);
    state.DepthMask(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  BindTarget();
  state.Viewport(OffsetX(), OffsetY(), targetW_, targetH_);
  state.DepthMask(true);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Left-handed frame with cross(b - a, c - a) along the outward normal: fronts are clockwise.
  state.FrontFace(GL_CW);
}

void Renderer::BeginCamera(const CameraView& camera) {
  if (inCamera_) EndCamera();
  camera_ = camera;
  viewProj_ = camera.projection * camera.view;
  inCamera_ = true;
  ++cameraSerial_;
  ++cameraInFrame_;
  ++stats_.cameras;
  queue_.clear();
  culled_.clear();
  looks_.clear();
  if (!gl_) return;
  if (uiStarted_) FlushUI();
  BindTarget();
  const glm::vec4& v = camera.viewport;
  const int x = OffsetX() + static_cast<int>(std::lround(v.x * targetW_));
  const int y = OffsetY() + static_cast<int>(std::lround(v.y * targetH_));
  const int w = static_cast<int>(std::lround(v.z * targetW_));
  const int h = static_cast<int>(std::lround(v.w * targetH_));
  gl::State& state = gl::State::Get();
  state.Viewport(x, y, w, h);
  if (camera.clear != ClearNone) {
    // Clear only this camera's rectangle.
    state.Enable(GL_SCISSOR_TEST, true);
    state.Scissor(x, y, w, h);
    state.DepthMask(true);
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
    GLbitfield bits = 0;
    if (camera.clear & ClearColor) bits |= GL_COLOR_BUFFER_BIT;
    if (camera.clear & ClearDepth) bits |= GL_DEPTH_BUFFER_BIT;
    glClear(bits);
    state.Enable(GL_SCISSOR_TEST, false);
  }
}

namespace {
// True when the box, moved by `mvp`, lies wholly outside one side of the view volume. Side
// sign * clip[axis] <= clip.w holds nowhere in the box when even the box's corner least outside
// it is out: with p = sign * row[axis] - row[w], that corner's p . (v, 1) is p . centre + p.w
// - |p| . halfSize, so the six sides cost a dot product each instead of moving eight corners.
bool OutsideFrustum(const Bounds& b, const glm::mat4& mvp) {
  const glm::vec3 c = b.Centre(), e = (b.max - b.min) * 0.5f;
  const glm::vec4 w(mvp[0][3], mvp[1][3], mvp[2][3], mvp[3][3]);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec4 row(mvp[0][axis], mvp[1][axis], mvp[2][axis], mvp[3][axis]);
    for (float sign : {-1.0f, 1.0f}) {
      const glm::vec4 p = sign * row - w;
      const float leastOut = p.x * c.x + p.y * c.y + p.z * c.z + p.w -
                             (std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z);
      if (leastOut > 0.0f) return true;
    }
  }
  return false;
}
}  // namespace

void Renderer::Draw(const Mesh& mesh, const Material& material, const glm::mat4& model) {
  if (!inCamera_ || mesh.Data().Empty()) return;
  if (OutsideFrustum(mesh.LocalBounds(), viewProj_ * model)) {
    ++stats_.culled;
    // Kept for Holds, which matches them by material, mesh revision and place: a part a merged
    // mesh holds was mergeable, and so is any draw that matches it. Nothing more of the material
    // or mesh is read here: most draws are culled, and each would be a cache miss.
    culled_.push_back({&mesh, &material, model, 0.0f, 0, 0, false});
    return;
  }
  const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.LocalBounds().Centre(), 1.0f));
  const float depth = glm::length(centre - camera_.position);
  queue_.push_back({&mesh, &material, model, depth, static_cast<uint32_t>(queue_.size()), material.RenderQueue(),
                    material.Transparent(), LookOf(material)});
}

void Renderer::DrawBillboards(const Billboard* billboards, size_t count, const Material& material) {
  if (!inCamera_ || count == 0) return;
  if (billboardUsed_ == billboardPool_.size())
    billboardPool_.push_back(std::make_unique<Mesh>(MeshData(), true));
  Mesh& mesh = *billboardPool_[billboardUsed_++];
  MeshData& d = mesh.EditData();
  d.Clear();
  // Rows of the view matrix are the camera's axes in the world.
  const glm::vec3 right(camera_.view[0][0], camera_.view[1][0], camera_.view[2][0]);
  const glm::vec3 up(camera_.view[0][1], camera_.view[1][1], camera_.view[2][1]);
  const glm::vec3 toCamera = -glm::vec3(camera_.view[0][2], camera_.view[1][2], camera_.view[2][2]);
  for (size_t i = 0; i < count; ++i) {
    const Billboard& b = billboards[i];
    const float a = glm::radians(b.rotation), c = std::cos(a), s = std::sin(a);
    const glm::vec3 r = (right * c + up * s) * (b.size.x * 0.5f);
    const glm::vec3 u = (up * c - right * s) * (b.size.y * 0.5f);
    const glm::vec4& uv = b.uvRect;
    uint32_t i0 = d.AddVertex(b.position - r - u, toCamera, {uv.x, uv.y}, b.color);
    uint32_t i1 = d.AddVertex(b.position - r + u, toCamera, {uv.x, uv.w}, b.color);
    uint32_t i2 = d.AddVertex(b.position + r + u, toCamera, {uv.z, uv.w}, b.color);
    uint32_t i3 = d.AddVertex(b.position + r - u, toCamera, {uv.z, uv.y}, b.color);
    d.AddQuad(i0, i1, i2, i3);
  }
  glm::vec3 centre(0.0f);
  for (size_t i = 0; i < count; ++i) centre += billboards[i].position;
  centre /= static_cast<float>(count);
  queue_.push_back({&mesh, &material, glm::mat4(1.0f), glm::length(centre - camera_.position),
                    static_cast<uint32_t>(queue_.size()), material.RenderQueue(), material.Transparent(),
                    LookOf(material)});
}

namespace {
// Copies of one material (same name) that still draw alike share a look.
bool SameLook(const Material& a, const Material& b) { return a.Name() == b.Name() && a.DrawsLike(b); }
}  // namespace

const Material* Renderer::LookOf(const Material& m) {
  for (const auto& [material, look] : looks_)
    if (material == &m) return look;
  const Material* look = &m;
  for (const auto& [material, other] : looks_)
    if (material == other && SameLook(*other, m)) {
      look = other;
      break;
    }
  looks_.emplace_back(&m, look);
  return look;
}

bool Renderer::DrawnAs(const Material& m, const Material* look) const {
  if (&m == look) return true;
  for (const auto& [material, its] : looks_)
    if (material == &m) return its == look;
  // Not in view this frame: compared as LookOf would.
  return SameLook(*look, m);
}

void Renderer::EndCamera() {
  if (!inCamera_) return;
  Flush(queue_);
  queue_.clear();
  culled_.clear();
  inCamera_ = false;
}

void Renderer::ApplyMaterial(ShaderProgram& p, const Material& m) {
  const bool mix = m.Shader() == shaders::kTextureMix;
  const float shadingDefault = m.Shader() == shaders::kLit ? 1.0f : mix ? 0.35f : 0.0f;
  p.SetVec4("_Color", m.GetColor());
  p.SetFloat("_MixValue", m.GetFloat("_MixValue", 0.0f));
  p.SetFloat("_Emission", m.GetFloat("_Emission", 1.0f));
  p.SetFloat("_Shading", m.GetFloat("_Shading", shadingDefault));
  p.SetFloat("u_Lit", shaders::SceneLit(m.Shader()) ? 1.0f : 0.0f);
  p.SetVec4("_MainTex_ST", m.GetVector("_MainTex_ST", glm::vec4(1, 1, 0, 0)));
  gl::State& state = gl::State::Get();
  auto bind = [&](const char* name, int unit) {
    // Select the unit first: a first use uploads, and uploading binds to the selected unit.
    state.ActiveTexture(unit);
    auto tex = m.GetTexture(name);
    unsigned h = tex ? tex->Handle() : 0;
    if (!h) h = RenderAssets::WhiteTexture()->Handle();
    state.BindTexture(unit, h);
    p.SetInt(name, unit);
  };
  bind("_MainTex", 0);
  if (mix) bind("_SubTex", 1);
  // Blend, cull and depth state.
  switch (m.blend) {
    case BlendMode::Opaque: state.Enable(GL_BLEND, false); break;
    case BlendMode::Alpha:
      state.Enable(GL_BLEND, true);
      state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      state.Enable(GL_BLEND, true);
      state.BlendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  state.Enable(GL_CULL_FACE, m.cull == CullMode::Back);
  state.DepthMask(m.depthWrite);
  const FogSettings& f = camera_.fog;
  p.SetVec4("u_Fog", {f.start, f.end, f.enabled ? 1.0f : 0.0f,
                      m.blend == BlendMode::Additive ? 1.0f : 0.0f});
}

void Renderer::Flush(std::vector<DrawItem>& items) {
  // Opaque first, grouped by shader then material, near ones first inside a group so the depth
  // test rejects hidden pixels early; transparent after, far to near.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent) return a.depth > b.depth;
    if (a.look->Shader() != b.look->Shader()) return a.look->Shader() < b.look->Shader();
    if (a.look->Id() != b.look->Id()) return a.look->Id() < b.look->Id();
    return a.depth < b.depth;
  });
  if (!gl_) {
    for (const auto& it : items) {
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(it.mesh->TriangleCount());
    }
    return;
  }
  gl::State& state = gl::State::Get();
  state.Enable(GL_DEPTH_TEST, true);
  state.DepthFunc(GL_LEQUAL);
  const ShaderProgram* current = nullptr;
  const Material* currentMat = nullptr;
  const std::string* lastShader = nullptr;  // runs come sorted by shader: ask the table only when it changes
  ShaderProgram* lastProgram = nullptr;
  for (size_t i = 0; i < items.size();) {
    const DrawItem* first = &items[i];
    size_t end = i + 1;
    if (Mergeable(*first))
      while (end < items.size() && items[end].look == first->look && Mergeable(items[end])) ++end;
    i = end;
    const std::string& shader = first->look->Shader();
    if (!lastShader || *lastShader != shader) {
      lastShader = &shader;
      lastProgram = Program(shader);
      if (!lastProgram) lastProgram = Program(shaders::kLit);
    }
    ShaderProgram* p = lastProgram;
    if (!p) continue;
    if (p != current) {
      p->Use();
      current = p;
      currentMat = nullptr;
      if (preparedFor_[p] != cameraSerial_) {
        preparedFor_[p] = cameraSerial_;
        p->SetMat4("u_ViewProj", viewProj_);
        p->SetVec3("u_CameraPos", camera_.position);
        p->SetVec3("u_LightDir", glm::normalize(light_.direction));
        p->SetVec3("u_LightColor", light_.color);
        p->SetVec3("u_Ambient", light_.ambient);
        p->SetVec3("u_FogColor", camera_.fog.color);
      }
    }
    if (first->look != currentMat) {
      ApplyMaterial(*p, *first->look);
      currentMat = first->look;
    }
    auto draw = [&](const Mesh& mesh, const glm::mat4& model) {
      p->SetMat4("u_Model", model);
      p->SetMat3("u_NormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
      if (!mesh.Bind()) return;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.IndexCount()), GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(mesh.TriangleCount());
    };
    const DrawItem* last = items.data() + end;
    if (const Mesh* merged = first + 1 < last ? Merged(first, last) : nullptr) {
      draw(*merged, glm::mat4(1.0f));
      for (const DrawItem* item : extras_) draw(*item->mesh, item->model);
    } else
      for (const DrawItem* item = first; item != last; ++item) draw(*item->mesh, item->model);
  }
  state.BindVertexArray(0);
  state.DepthMask(true);
}

namespace {
// m * v the way the scene vertex shader works it out here (a multiply, then fused multiply-adds
// column by column), so a merged vertex lands on the very pixel it would on its own.
glm::vec3 MulLikeShader(const glm::mat3& m, const glm::vec3& v) {
  glm::vec3 r;
  for (int k = 0; k < 3; ++k) r[k] = std::fma(m[2][k], v.z, std::fma(m[1][k], v.y, m[0][k] * v.x));
  return r;
}

void AppendMoved(MeshData& d, const MeshData& src, const glm::mat4& model) {
  const auto base = static_cast<uint32_t>(d.positions.size());
  const glm::mat3 linear(model), normalMatrix = glm::transpose(glm::inverse(linear));
  const glm::vec3 offset(model[3]);
  for (const glm::vec3& p : src.positions) d.positions.push_back(MulLikeShader(linear, p) + offset);
  for (const glm::vec3& n : src.normals) d.normals.push_back(MulLikeShader(normalMatrix, n));
  d.uvs.insert(d.uvs.end(), src.uvs.begin(), src.uvs.end());
  d.colors.insert(d.colors.end(), src.colors.begin(), src.colors.end());
  for (uint32_t i : src.indices) d.indices.push_back(base + i);
}
}  // namespace

bool Renderer::Mergeable(const DrawItem& item) {
  // Opaque only: see-through draws keep their own far-to-near order. Meshes that change every
  // frame or are big gain nothing from being copied.
  constexpr size_t kMaxVertices = 600;
  const MeshData& d = item.mesh->Data();
  const size_t n = d.positions.size();
  return !item.transparent && !item.mesh->Dynamic() && n <= kMaxVertices &&
         d.normals.size() == n && d.uvs.size() == n && d.colors.size() == n;
}

bool Renderer::Holds(const MergedDraw& m, const DrawItem* first, const DrawItem* last) {
  const size_t n = static_cast<size_t>(last - first);
  extras_.clear();
  // Mostly out of view: fewer triangles to draw after a rebuild.
  if (m.parts.size() > 2 * n) return false;
  partTaken_.assign(m.parts.size(), 0);
  for (const DrawItem* it = first; it != last; ++it) {
    const uint64_t revision = it->mesh->Revision();
    size_t k = 0;
    while (k < m.parts.size() &&
           (partTaken_[k] || m.parts[k].first != revision || m.parts[k].second != it->model))
      ++k;
    if (k == m.parts.size()) {
      extras_.push_back(it);  // not in the mesh yet: drawn on its own beside it
      continue;
    }
    partTaken_[k] = 1;
  }
  if (extras_.size() == n) return false;
  culledTaken_.assign(culled_.size(), 0);
  for (size_t k = 0; k < m.parts.size(); ++k) {
    if (partTaken_[k]) continue;
    size_t c = 0;
    while (c < culled_.size() &&
           (culledTaken_[c] || culled_[c].model != m.parts[k].second ||
            culled_[c].mesh->Revision() != m.parts[k].first || !DrawnAs(*culled_[c].material, first->look)))
      ++c;
    if (c == culled_.size()) {
      extras_.clear();
      return false;  // gone, moved, changed or hidden: it must not show
    }
    culledTaken_[c] = 1;
  }
  return true;
}

const Mesh* Renderer::Merged(const DrawItem* first, const DrawItem* last) {
  MergedDraw& m = merged_[{first->look, cameraInFrame_}];
  m.usedFrame = frameSerial_;
  extras_.clear();
  // The walk moving the view brings parts in and out of view and changes their order by
  // distance: the mesh is kept through both while what it holds is unchanged. A part that comes
  // into view is drawn beside it until the run holds still for a frame.
  const size_t n = static_cast<size_t>(last - first);
  auto sameAs = [&](const std::vector<std::pair<uint64_t, glm::mat4>>& parts) {
    bool same = parts.size() == n;
    for (size_t k = 0; same && k < n; ++k)
      same = parts[k].first == first[k].mesh->Revision() && parts[k].second == first[k].model;
    return same;
  };
  auto take = [&](std::vector<std::pair<uint64_t, glm::mat4>>& parts) {
    parts.clear();
    for (const DrawItem* it = first; it != last; ++it) parts.emplace_back(it->mesh->Revision(), it->model);
  };
  if (m.built && Holds(m, first, last)) {
    if (extras_.empty()) {
      m.lastRun.clear();
      return m.mesh.get();
    }
    if (!sameAs(m.lastRun)) {
      take(m.lastRun);
      return m.mesh.get();
    }
    extras_.clear();
    take(m.parts);  // held still for a frame: built again below with every part in view
  } else if (!sameAs(m.parts)) {
    // Changed since the last frame: drawn one by one until the parts hold still for a frame, so
    // something that moves every frame is never copied every frame.
    take(m.parts);
    m.built = false;
    return nullptr;
  } else if (m.built) {
    extras_.clear();
    return m.mesh.get();
  }
  if (!m.mesh) m.mesh = std::make_unique<Mesh>(MeshData(), true);
  // The merged mesh's bounds are not kept up to date: its parts were culled one by one.
  MeshData& d = m.mesh->EditData();
  d.Clear();
  for (const DrawItem* it = first; it != last; ++it) AppendMoved(d, it->mesh->Data(), it->model);
  m.built = true;
  return m.mesh.get();
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  if (inCamera_) EndCamera();
  if (gl_) {
    if (uiStarted_) FlushUI();
    if (bloomActive_) ResolveBloom();
    gl::State::Get().BindFramebuffer(targetFbo_);
    const gl::Counts& counts = gl::Counted();
    stats_.stateChanges = static_cast<int>(counts.stateChanges - stateChangesBefore_);
    stats_.uniformUploads = static_cast<int>(counts.uniformUploads - uniformUploadsBefore_);
    stats_.uploadBytes = counts.uploadBytes - uploadBytesBefore_;
  } else {
    FlushUI();
  }
  // Merged draws not asked for a while (their objects gone or apart) are let go.
  for (auto it = merged_.begin(); it != merged_.end();)
    it = it->second.usedFrame + 120 < frameSerial_ ? merged_.erase(it) : std::next(it);
  inFrame_ = false;
}

void Renderer::Finish() {
  if (gl_) glFinish();
}

bool Renderer::ReadPixels(Image& out) {
  if (!gl_ || fullW_ <= 0 || fullH_ <= 0) return false;
  gl::State::Get().BindFramebuffer(targetFbo_);
  out = Image(fullW_, fullH_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fullW_, fullH_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  out.FlipVertically();  // GL reads bottom row first
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
