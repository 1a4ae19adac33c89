/*
 * Shadows the GL state in one process-wide object, so that a request for a value already set costs
 * a comparison and not a driver call. Each setter compares with its cached value, lets Skip count
 * the outcome, and then updates the cache and calls GL. This holds only while the cache matches
 * the context: Forget must follow a context change, and Deleted must follow the deletion of a
 * bound object.
 */
#include "render/GlState.hpp"

#include <algorithm>
#include <iterator>

namespace engine::gl {

Counts& Counted() {
  static Counts counts;
  return counts;
}

State& State::Get() {
  static State state;
  return state;
}

void State::Forget() {
  // Values no real request uses, so the next comparison fails and the call is sent. The -1 entries
  // below do the same for the signed fields.
  program_ = vao_ = fbo_ = activeUnit_ = depthFunc_ = frontFace_ = kUnknown;
  std::fill(std::begin(textures_), std::end(textures_), kUnknown);
  std::fill(std::begin(viewport_), std::end(viewport_), -1);
  std::fill(std::begin(scissor_), std::end(scissor_), -1);
  std::fill(std::begin(switches_), std::end(switches_), -1);
  std::fill(std::begin(blend_), std::end(blend_), kUnknown);
  depthMask_ = -1;
}

void State::Deleted(Object kind, GLuint name) {
  switch (kind) {
    case Object::Texture:
      // One texture may be bound to several units, so every slot is searched. GL itself falls back
      // to binding 0 when a bound object is deleted, and the cache follows.
      for (uint32_t& t : textures_)
        if (t == name) t = 0;
      break;
    case Object::VertexArray:
      if (vao_ == name) vao_ = 0;
      break;
    case Object::Framebuffer:
      if (fbo_ == name) fbo_ = 0;
      break;
    case Object::Program:
      if (program_ == name) program_ = kUnknown;  // stays in use until another is chosen
      break;
  }
}

bool State::Skip(bool same) {
  Counts& c = Counted();
  if (same) {
    ++c.stateSkipped;
    return true;
  }
  ++c.stateChanges;
  return false;
}

void State::UseProgram(GLuint program) {
  if (Skip(program_ == program)) return;
  program_ = program;
  glUseProgram(program);
}

void State::ActiveTexture(int unit) {
  if (Skip(activeUnit_ == static_cast<uint32_t>(unit))) return;
  activeUnit_ = static_cast<uint32_t>(unit);
  glActiveTexture(GL_TEXTURE0 + unit);
}

void State::BindTexture(int unit, GLuint texture) {
  const bool known = unit >= 0 && unit < kUnits;
  // On a hit the active unit is left as it was. Code that goes on to upload to the texture must
  // call ActiveTexture itself.
  if (known && textures_[unit] == texture) {
    Skip(true);
    return;
  }
  // glBindTexture acts on the selected unit, so this comes first. It counts separately: a bind on
  // another unit makes two state changes.
  ActiveTexture(unit);
  Skip(false);
  // Units past the cached ones are bound every time.
  if (known) textures_[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void State::BindVertexArray(GLuint vao) {
  if (Skip(vao_ == vao)) return;
  vao_ = vao;
  glBindVertexArray(vao);
}

void State::BindFramebuffer(GLuint fbo) {
  if (Skip(fbo_ == fbo)) return;
  fbo_ = fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void State::Viewport(int x, int y, int w, int h) {
  const int v[4] = {x, y, w, h};
  if (Skip(std::equal(v, v + 4, viewport_))) return;
  std::copy(v, v + 4, viewport_);
  glViewport(x, y, w, h);
}

void State::Scissor(int x, int y, int w, int h) {
  const int v[4] = {x, y, w, h};
  if (Skip(std::equal(v, v + 4, scissor_))) return;
  std::copy(v, v + 4, scissor_);
  glScissor(x, y, w, h);
}

void State::Enable(GLenum cap, bool on) {
  int slot = -1;
  switch (cap) {
    case GL_BLEND: slot = 0; break;
    case GL_CULL_FACE: slot = 1; break;
    case GL_DEPTH_TEST: slot = 2; break;
    case GL_SCISSOR_TEST: slot = 3; break;
    default: break;
  }
  if (slot >= 0 && Skip(switches_[slot] == (on ? 1 : 0))) return;
  // Capabilities without a slot are not remembered, so they are sent and counted as changes on
  // every call.
  if (slot < 0) Skip(false);
  else switches_[slot] = on ? 1 : 0;
  if (on) glEnable(cap);
  else glDisable(cap);
}

void State::BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
  const uint32_t v[4] = {srcRgb, dstRgb, srcAlpha, dstAlpha};
  if (Skip(std::equal(v, v + 4, blend_))) return;
  std::copy(v, v + 4, blend_);
  glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
}

void State::DepthMask(bool on) {
  if (Skip(depthMask_ == (on ? 1 : 0))) return;
  depthMask_ = on ? 1 : 0;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void State::DepthFunc(GLenum func) {
  if (Skip(depthFunc_ == func)) return;
  depthFunc_ = func;
  glDepthFunc(func);
}

void State::FrontFace(GLenum mode) {
  if (Skip(frontFace_ == mode)) return;
  frontFace_ = mode;
  glFrontFace(mode);
}

}  // namespace engine::gl
