// Screen-space drawing. The UI's triangles are gathered until the next camera or the end of the
// frame, then drawn from one vertex buffer and one program, one draw call per run of a clip with
// at most one picture and one one-channel texture (text). On a software driver each draw costs
// the calling thread tens of microseconds, so a call joins an earlier run that can take its
// texture whenever nothing given in between could touch the same pixels; and the buffer is sent
// again only when its bytes change (a still screen sends nothing).
#include <algorithm>
#include <cstring>

#include "engine/core/FrameTimes.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "render/Bloom.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"
#include "render/ShaderSources.hpp"

namespace engine {
namespace {

// Bounds one pixel apart may still share a pixel on the edge between them; only farther ones
// are sure not to.
bool MayTouch(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.z + 1.0f && b.x < a.z + 1.0f && a.y < b.w + 1.0f && b.y < a.w + 1.0f;
}

}  // namespace

int Renderer::UIBatchFor(const Texture* texture, UITextureMode mode, const glm::ivec4* clip, const glm::vec4& bounds) {
  // From the newest run back: join the first that can take this texture with its clip, unless a
  // run in between holds a draw this one would cover or be covered by.
  for (int b = static_cast<int>(uiBatches_.size()) - 1; b >= 0; --b) {
    UIBatch& batch = uiBatches_[b];
    if (batch.state.Takes(texture, mode, clip)) {
      batch.state.Take(texture, mode);
      return b;
    }
    if (!MayTouch(batch.bounds, bounds)) continue;
    bool touches = false;
    for (int d = batch.firstDraw; d >= 0 && !touches; d = uiDraws_[d].nextInBatch)
      touches = MayTouch(uiDraws_[d].bounds, bounds);
    if (touches) break;
  }
  UIState state;
  state.clipOn = clip != nullptr;
  if (clip) state.clip = *clip;
  state.Take(texture, mode);
  uiBatches_.push_back({state, glm::vec4(1e30f, 1e30f, -1e30f, -1e30f), -1, -1, 0, 0});
  return static_cast<int>(uiBatches_.size()) - 1;
}

void Renderer::DrawUI(const UIVertex* vertices, size_t count, const Texture* texture,
                      UITextureMode mode, const glm::ivec4* clip) {
  count -= count % 3;
  if (!inFrame_ || count < 3) return;
  if (inCamera_) EndCamera();
  if (!uiStarted_) {
    uiStarted_ = true;
    if (gl_ && bloomActive_) ResolveBloom();  // UI sits on top of the glow, not in it
  }
  glm::vec4 bounds(1e30f, 1e30f, -1e30f, -1e30f);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec2& p = vertices[i].position;
    bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x), std::max(bounds.w, p.y)};
  }
  const int b = UIBatchFor(texture, mode, clip, bounds);
  UIBatch& batch = uiBatches_[b];
  const int d = static_cast<int>(uiDraws_.size());
  uiDraws_.push_back({static_cast<uint32_t>(uiVerts_.size()), static_cast<uint32_t>(count), bounds, b, -1,
                      mode == UITextureMode::AlphaOnly});
  if (batch.lastDraw >= 0) uiDraws_[batch.lastDraw].nextInBatch = d;
  else batch.firstDraw = d;
  batch.lastDraw = d;
  batch.vertices += static_cast<uint32_t>(count);
  batch.bounds = {std::min(batch.bounds.x, bounds.x), std::min(batch.bounds.y, bounds.y),
                  std::max(batch.bounds.z, bounds.z), std::max(batch.bounds.w, bounds.w)};
  uiVerts_.insert(uiVerts_.end(), vertices, vertices + count);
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

void Renderer::ReleaseUI() {
  for (UIBuffer& b : uiBuffers_)
    if (b.vao && b.generation == GlContextGeneration()) {
      glDeleteVertexArrays(1, &b.vao);
      gl::State::Get().Deleted(gl::State::Object::VertexArray, b.vao);
      glDeleteBuffers(1, &b.vbo);
    }
  uiBuffers_.clear();
}

void Renderer::FlushUI() {
  if (uiDraws_.empty()) return;
  const int batches = static_cast<int>(uiBatches_.size());
  stats_.drawCalls += batches;
  stats_.uiBatches += batches;
  if (FrameTimes::Get().Detailed()) FrameTimes::Get().Count("uiBatches", batches);
  stats_.triangles += static_cast<int>(uiVerts_.size() / 3);
  ShaderProgram* program = gl_ ? Program(shaders::kUI) : nullptr;
  if (program) {
    // The vertices run by run, each run's draws in the order given.
    uiPacked_.resize(uiVerts_.size());
    UIPackedVertex* out = uiPacked_.data();
    for (UIBatch& batch : uiBatches_) {
      batch.start = static_cast<uint32_t>(out - uiPacked_.data());
      for (int d = batch.firstDraw; d >= 0; d = uiDraws_[d].nextInBatch) {
        const uint8_t text = uiDraws_[d].text ? 1 : 0;
        for (uint32_t i = uiDraws_[d].first, end = i + uiDraws_[d].count; i < end; ++i, ++out) {
          const UIVertex& v = uiVerts_[i];
          out->position = v.position;
          out->uv = v.uv;
          out->ramp = v.ramp;
          // Rounded as mesh colours are.
          const glm::vec4 c = glm::clamp(v.color, 0.0f, 1.0f) * 255.0f + 0.5f;
          for (int k = 0; k < 4; ++k) out->color[k] = static_cast<uint8_t>(c[k]);
          out->text[0] = text;
          out->text[1] = out->text[2] = out->text[3] = 0;
        }
      }
    }
    if (static_cast<int>(uiBuffers_.size()) <= uiFlushes_) uiBuffers_.resize(uiFlushes_ + 1);
    UIBuffer& buf = uiBuffers_[uiFlushes_];
    gl::State& state = gl::State::Get();
    if (!buf.vao || buf.generation != GlContextGeneration()) {
      buf = UIBuffer();
      buf.generation = GlContextGeneration();
      glGenVertexArrays(1, &buf.vao);
      glGenBuffers(1, &buf.vbo);
      state.BindVertexArray(buf.vao);
      glBindBuffer(GL_ARRAY_BUFFER, buf.vbo);
      const GLsizei stride = sizeof(UIPackedVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIPackedVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIPackedVertex, ramp)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIPackedVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UIPackedVertex, color)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIPackedVertex, text)));
    } else {
      state.BindVertexArray(buf.vao);
    }
    const size_t bytes = uiPacked_.size() * sizeof(UIPackedVertex);
    if (buf.held.size() != uiPacked_.size() || std::memcmp(buf.held.data(), uiPacked_.data(), bytes) != 0) {
      glBindBuffer(GL_ARRAY_BUFFER, buf.vbo);
      if (bytes > buf.capacity) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), uiPacked_.data(), GL_DYNAMIC_DRAW);
        buf.capacity = bytes;
      } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiPacked_.data());
      }
      gl::Counted().uploadBytes += static_cast<int64_t>(bytes);
      buf.held.swap(uiPacked_);
    }
    state.BindFramebuffer(targetFbo_);
    state.Viewport(picX_, picY_, targetW_, targetH_);
    state.Enable(GL_DEPTH_TEST, false);
    state.Enable(GL_CULL_FACE, false);
    state.DepthMask(false);
    state.Enable(GL_BLEND, true);
    state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    state.ActiveTexture(0);  // before a first use uploads, which binds to the selected unit
    for (int b = 0; b < batches; ++b) {
      const UIState& s = uiBatches_[b].state;
      if (s.clipOn) {
        state.Enable(GL_SCISSOR_TEST, true);
        // Clip rectangles come top-left based; GL's scissor is bottom-left based.
        state.Scissor(picX_ + s.clip.x, picY_ + targetH_ - (s.clip.y + s.clip.w), std::max(0, s.clip.z),
                      std::max(0, s.clip.w));
      } else {
        state.Enable(GL_SCISSOR_TEST, false);
      }
      program->Use();
      program->SetVec2("u_Screen", {static_cast<float>(targetW_), static_cast<float>(targetH_)});  // sent when changed
      program->SetInt("u_Texture", 0);
      program->SetInt("u_Glyphs", 1);
      // Handles first: a first use uploads, which binds to the selected unit.
      unsigned picture = s.picture ? s.picture->Handle() : 0;
      if (!picture) picture = RenderAssets::WhiteTexture()->Handle();
      // A run without text leaves the text unit as it is (mostly the text texture of the run
      // before): nothing samples it.
      unsigned glyphs = s.hasGlyphs && s.glyphs ? s.glyphs->Handle() : 0;
      if (s.hasGlyphs && !glyphs) glyphs = RenderAssets::WhiteTexture()->Handle();
      state.BindTexture(0, picture);
      if (glyphs) state.BindTexture(1, glyphs);
      state.ActiveTexture(0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(uiBatches_[b].start), static_cast<GLsizei>(uiBatches_[b].vertices));
    }
    state.BindVertexArray(0);
    state.Enable(GL_SCISSOR_TEST, false);
    state.DepthMask(true);
    ++uiFlushes_;
  }
  uiVerts_.clear();
  uiDraws_.clear();
  uiBatches_.clear();
}

}  // namespace engine
