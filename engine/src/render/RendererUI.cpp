// Screen-space drawing: triangles batched while texture, mode and clip stay the same.
#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "render/Bloom.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/ShaderSources.hpp"

namespace engine {

void Renderer::DrawUI(const UIVertex* vertices, size_t count, const Texture* texture,
                      UITextureMode mode, const glm::ivec4* clip) {
  if (!inFrame_ || count < 3) return;
  if (inCamera_) EndCamera();
  if (!uiStarted_) {
    uiStarted_ = true;
    if (gl_ && bloomActive_) ResolveBloom();  // UI sits on top of the glow, not in it
  }
  const bool clipOn = clip != nullptr;
  const bool same = !uiVerts_.empty() && texture == uiTexture_ && mode == uiMode_ &&
                    clipOn == uiClipOn_ && (!clipOn || *clip == uiClip_);
  if (!same) {
    FlushUI();
    uiTexture_ = texture;
    uiMode_ = mode;
    uiClipOn_ = clipOn;
    if (clipOn) uiClip_ = *clip;
  }
  uiVerts_.insert(uiVerts_.end(), vertices, vertices + (count - count % 3));
}

void Renderer::DrawUIQuad(const glm::vec4& rect, const glm::vec4& color, const Texture* texture,
                          const glm::vec4& uv, UITextureMode mode, const glm::ivec4* clip) {
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
  const UIVertex q[6] = {
      {{x0, y0}, {uv.x, uv.y}, color}, {{x1, y0}, {uv.z, uv.y}, color},
      {{x1, y1}, {uv.z, uv.w}, color}, {{x0, y0}, {uv.x, uv.y}, color},
      {{x1, y1}, {uv.z, uv.w}, color}, {{x0, y1}, {uv.x, uv.w}, color},
  };
  DrawUI(q, 6, texture, mode, clip);
}

void Renderer::FlushUI() {
  if (uiVerts_.empty()) return;
  ++stats_.drawCalls;
  ++stats_.uiBatches;
  stats_.triangles += static_cast<int>(uiVerts_.size() / 3);
  if (!gl_) {
    uiVerts_.clear();
    return;
  }
  ShaderProgram* p = Program(uiMode_ == UITextureMode::AlphaOnly ? shaders::kUIText : shaders::kUI);
  if (!p) {
    uiVerts_.clear();
    return;
  }
  MeshData& d = uiMesh_->EditData();
  d.Clear();
  for (const UIVertex& v : uiVerts_) {
    uint32_t i = d.AddVertex({v.position, 0.0f}, glm::vec3(v.ramp, 0.0f), v.uv, v.color);
    d.indices.push_back(i);
  }
  uiVerts_.clear();
  gl::State& state = gl::State::Get();
  state.BindFramebuffer(targetFbo_);
  state.Viewport(picX_, picY_, targetW_, targetH_);
  state.Enable(GL_DEPTH_TEST, false);
  state.Enable(GL_CULL_FACE, false);
  state.DepthMask(false);
  state.Enable(GL_BLEND, true);
  state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (uiClipOn_) {
    state.Enable(GL_SCISSOR_TEST, true);
    // Clip rectangles come top-left based; GL's scissor is bottom-left based.
    state.Scissor(picX_ + uiClip_.x, picY_ + targetH_ - (uiClip_.y + uiClip_.w), std::max(0, uiClip_.z),
                  std::max(0, uiClip_.w));
  } else {
    state.Enable(GL_SCISSOR_TEST, false);
  }
  p->Use();
  p->SetVec2("u_Screen", {static_cast<float>(targetW_), static_cast<float>(targetH_)});
  p->SetInt("u_Texture", 0);
  state.ActiveTexture(0);  // before a first use uploads, which binds to the selected unit
  unsigned h = uiTexture_ ? uiTexture_->Handle() : 0;
  if (!h) h = RenderAssets::WhiteTexture()->Handle();
  state.BindTexture(0, h);
  if (uiMesh_->Bind())
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiMesh_->IndexCount()), GL_UNSIGNED_INT, nullptr);
  state.BindVertexArray(0);
  state.Enable(GL_SCISSOR_TEST, false);
  state.DepthMask(true);
}

}  // namespace engine
