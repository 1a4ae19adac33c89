/*
 * An offscreen colour target with optional depth, whose GL objects are created on first use, not
 * in the constructor. Each set is tied to the context generation it was made in; a resize or a new
 * context drops it, and the next Framebuffer or ColorTexture call builds another.
 */
#include "engine/render/RenderTarget.hpp"

#include "engine/render/GraphicsDevice.hpp"
#include "render/Gl.hpp"
#include "render/GlState.hpp"

namespace engine {

RenderTarget::RenderTarget(int width, int height, bool depth)
    : width_(width), height_(height), depth_(depth) {}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() const {
  // Names from an earlier context are only forgotten: deleting them could hit unrelated objects in
  // the current one.
  if (fbo_ && generation_ == GlContextGeneration()) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    // GL may hand out a deleted name again, so the state cache is told.
    gl::State::Get().Deleted(gl::State::Object::Framebuffer, fbo_);
    gl::State::Get().Deleted(gl::State::Object::Texture, color_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  }
  fbo_ = color_ = depthRb_ = 0;
}

void RenderTarget::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
}

unsigned RenderTarget::Framebuffer() const {
  if (fbo_ && generation_ != GlContextGeneration()) fbo_ = color_ = depthRb_ = 0;
  if (fbo_) return fbo_;
  generation_ = GlContextGeneration();
  gl::State& state = gl::State::Get();
  glGenTextures(1, &color_);
  state.BindTexture(state.ActiveUnit(), color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  state.BindFramebuffer(fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth_) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  // Release zeroes the handles, so an incomplete framebuffer returns 0 and the next call tries
  // again.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
  return fbo_;
}

unsigned RenderTarget::ColorTexture() const {
  // Builds the texture if needed, which also leaves the new framebuffer bound.
  Framebuffer();
  return color_;
}

}  // namespace engine
