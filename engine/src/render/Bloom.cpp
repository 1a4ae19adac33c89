/*
 * Finishes a frame that was drawn into the bloom chain's scene target: bright parts are extracted
 * into a, blurred back and forth between a and b, and combined with the scene in the real target.
 * The chain and its targets must exist before the call. Each pass draws three vertices without
 * vertex data.
 */
#include "render/Bloom.hpp"

#include "engine/render/GraphicsDevice.hpp"
#include "engine/render/Shader.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {

void Renderer::ResolveBloom() {
  bloomActive_ = false;  // whatever comes after (UI, overlay cameras) goes straight to the target
  ShaderProgram* bright = Program("#bright");
  ShaderProgram* blur = Program("#blur");
  ShaderProgram* composite = Program("#composite");
  if (!bright || !blur || !composite) return;
  // Vertex array names belong to one GL context, so a new context generation needs a new one.
  if (!emptyVao_ || emptyVaoGeneration_ != GlContextGeneration()) {
    glGenVertexArrays(1, &emptyVao_);
    emptyVaoGeneration_ = GlContextGeneration();
  }
  gl::State& state = gl::State::Get();
  state.BindVertexArray(emptyVao_);
  state.Enable(GL_DEPTH_TEST, false);
  state.Enable(GL_CULL_FACE, false);
  state.Enable(GL_BLEND, false);
  state.Enable(GL_SCISSOR_TEST, false);
  state.DepthMask(false);
  auto pass = [&](const RenderTarget* into, unsigned fbo, int w, int h, int x = 0, int y = 0) {
    state.BindFramebuffer(into ? into->Framebuffer() : fbo);
    state.Viewport(x, y, w, h);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.postPasses;
  };
  const RenderTarget& scene = *bloom_->scene;
  const RenderTarget& a = *bloom_->a;
  const RenderTarget& b = *bloom_->b;
  bright->Use();
  bright->SetInt("u_Source", 0);
  bright->SetVec2("u_TexelSize", {1.0f / scene.Width(), 1.0f / scene.Height()});
  bright->SetFloat("u_Threshold", bloomSettings_.threshold);
  state.BindTexture(0, scene.ColorTexture());
  pass(&a, 0, a.Width(), a.Height());
  blur->Use();
  blur->SetInt("u_Source", 0);
  for (int i = 0; i < std::max(1, bloomSettings_.iterations); ++i) {
    // Three iterations step 1, 2 and then 3 texels. Each round ends in a, which the composite
    // reads.
    const float spread = 1.0f + i;  // widen each round
    blur->SetVec2("u_Step", {spread / a.Width(), 0.0f});
    state.BindTexture(0, a.ColorTexture());
    pass(&b, 0, b.Width(), b.Height());
    blur->SetVec2("u_Step", {0.0f, spread / a.Height()});
    state.BindTexture(0, b.ColorTexture());
    pass(&a, 0, a.Width(), a.Height());
  }
  composite->Use();
  composite->SetInt("u_Scene", 0);
  composite->SetInt("u_Bloom", 1);
  composite->SetFloat("u_Intensity", bloomSettings_.intensity);
  state.BindTexture(0, scene.ColorTexture());
  state.BindTexture(1, a.ColorTexture());
  pass(nullptr, targetFbo_, targetW_, targetH_, picX_, picY_);
  state.BindVertexArray(0);
  // Depth clears obey this mask, so leaving it off would stop the next one from working.
  state.DepthMask(true);
}

}  // namespace engine
