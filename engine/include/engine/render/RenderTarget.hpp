#pragma once
// An offscreen framebuffer: a colour texture (RGBA8, linear, clamped) and optionally depth.
namespace engine {

class RenderTarget {
 public:
  RenderTarget(int width, int height, bool depth = true);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Creates the GL objects on first use (needs a current context); 0 when incomplete.
  unsigned Framebuffer() const;
  unsigned ColorTexture() const;
  void Resize(int width, int height);

 private:
  void Release() const;
  int width_, height_;
  bool depth_;
  mutable unsigned fbo_ = 0, color_ = 0, depthRb_ = 0, generation_ = 0;
};

}  // namespace engine
