#pragma once
// Draws every enabled canvas, bottom first, over whatever the cameras drew. The scene's render
// system calls it from its overlay:
//   renderSystem.AddOverlay([](Renderer& r, int w, int h) { ui::DrawCanvases(&r, w, h); });
// It also sets ui::Screen to the target size, so layout and pointer hits use the same pixels.
namespace engine {
class Renderer;
}

namespace engine::ui {

struct UIDrawStats {
  int canvases = 0;
  int graphics = 0;  // graphics that gave geometry
  int rebuilt = 0;   // of those, graphics whose geometry changed since the last pass and was made anew
};

// With a null renderer only layout runs (text is laid out, nothing is submitted).
UIDrawStats DrawCanvases(Renderer* renderer, int width, int height);

}  // namespace engine::ui
