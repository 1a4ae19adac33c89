#pragma once
// The GL state this process last set, so a call that would set the same value again is not made:
// with a software driver every bind or enable re-validates state inside the next draw. Every GL
// object binding and fixed-function switch of the renderer goes through here; the cache is
// forgotten whenever a context is made or lost. One context, one thread.
#include <cstdint>

#include "render/Gl.hpp"

namespace engine::gl {

// What was sent to the driver, for the frame figures.
struct Counts {
  int64_t stateChanges = 0;    // binds, enables, blend/depth/viewport/scissor changes made
  int64_t stateSkipped = 0;    // the same asked for again and not sent
  int64_t uniformUploads = 0;  // glUniform* calls made
  int64_t uploadBytes = 0;     // vertex, index and texture bytes sent
};
Counts& Counted();

class State {
 public:
  static State& Get();
  // Forgets everything known: the next request of each kind is sent.
  void Forget();
  // Deleting an object unbinds it and frees its name for the next object made: call these
  // right after glDelete*, so a new object with the old name is bound for real.
  enum class Object { Texture, VertexArray, Framebuffer, Program };
  void Deleted(Object kind, GLuint name);

  void UseProgram(GLuint program);
  // Binds `texture` to `unit` (a 2D texture), selecting the unit first.
  void BindTexture(int unit, GLuint texture);
  void ActiveTexture(int unit);
  // The selected unit (0 when not known yet).
  int ActiveUnit() const { return activeUnit_ == kUnknown ? 0 : static_cast<int>(activeUnit_); }
  void BindVertexArray(GLuint vao);
  void BindFramebuffer(GLuint fbo);
  void Viewport(int x, int y, int w, int h);
  void Scissor(int x, int y, int w, int h);
  void Enable(GLenum cap, bool on);  // GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST
  void BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
  void DepthMask(bool on);
  void DepthFunc(GLenum func);
  void FrontFace(GLenum mode);

 private:
  State() { Forget(); }
  bool Skip(bool same);

  static constexpr int kUnits = 4;
  static constexpr uint32_t kUnknown = 0xffffffffu;
  uint32_t program_, vao_, fbo_, activeUnit_;
  uint32_t textures_[kUnits];
  int viewport_[4], scissor_[4];
  // Switches: 0 off, 1 on, -1 unknown. Order: blend, cull, depth test, scissor test.
  int switches_[4];
  uint32_t blend_[4], depthFunc_, frontFace_;
  int depthMask_;
};

}  // namespace engine::gl
