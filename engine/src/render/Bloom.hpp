#pragma once
// The bloom chain: the scene is drawn into `scene`, its bright parts go to half resolution,
// are blurred there, and are added back when the frame is composited into the real target.
#include <memory>

#include "engine/render/RenderTarget.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

struct Renderer::BloomChain {
  std::unique_ptr<RenderTarget> scene, a, b;
  // (Re)makes the targets for a frame of w x h; false if the GL objects cannot be made.
  bool Ensure(int w, int h) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    if (!scene || scene->Width() != w || scene->Height() != h) {
      scene = std::make_unique<RenderTarget>(w, h, true);
      a = std::make_unique<RenderTarget>(hw, hh, false);
      b = std::make_unique<RenderTarget>(hw, hh, false);
    }
    return scene->Framebuffer() && a->Framebuffer() && b->Framebuffer();
  }
};

}  // namespace engine
