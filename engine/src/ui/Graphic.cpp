/*
 * Turns lists of UI triangles into renderer calls. Vertices are built with y up, Flip turns them
 * to y down for the target height, and Submit hands them on with the clip rectangle converted the
 * same way. Emit does both for vertices used once; a caller that keeps its vertices flips them
 * once and then calls Submit each frame.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Prefab.hpp"
#include "engine/render/Texture.hpp"

namespace engine::ui {

// Works in place and is its own inverse: a second call on the same vertices turns them upside down
// again.
void UIDrawContext::Flip(std::vector<UIVertex>& vertices) const {
  const float h = static_cast<float>(height);
  for (UIVertex& v : vertices) v.position.y = h - v.position.y;
}

void UIDrawContext::Emit(std::vector<UIVertex>& vertices, const Texture* texture, UITextureMode mode) {
  Flip(vertices);
  Submit(vertices, texture, mode);
}

void UIDrawContext::Submit(const std::vector<UIVertex>& vertices, const Texture* texture, UITextureMode mode) {
  if (vertices.size() < 3) return;
  // Counted before the renderer check, so the figure is the same when nothing is attached to draw
  // with.
  ++graphicsDrawn;
  if (!renderer) return;
  const float h = static_cast<float>(height);
  glm::ivec4 c;
  if (clipped) {
    // Top-left based for the renderer, rounded outward so edges touching the clip stay.
    const int x0 = static_cast<int>(std::floor(clip.xMin)), x1 = static_cast<int>(std::ceil(clip.xMax));
    // The top comes from yMax because y turns over: with h = 100 and a clip from 20.5 to 80.5, top
    // is floor(19.5) = 19 and bottom is ceil(79.5) = 80, a height of 61.
    const int top = static_cast<int>(std::floor(h - clip.yMax)), bottom = static_cast<int>(std::ceil(h - clip.yMin));
    c = {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  }
  renderer->DrawUI(vertices.data(), vertices.size(), texture, mode, clipped ? &c : nullptr);
}

void UIDrawContext::AddQuad(std::vector<UIVertex>& out, const Rect& r, const Vector4& uv, const glm::vec4& colour) {
  const UIVertex a{{r.xMin, r.yMin}, {uv.x, uv.y}, colour}, b{{r.xMax, r.yMin}, {uv.z, uv.y}, colour};
  const UIVertex c{{r.xMax, r.yMax}, {uv.z, uv.w}, colour}, d{{r.xMin, r.yMax}, {uv.x, uv.w}, colour};
  // Two triangles sharing the diagonal a-c, both wound the same way.
  out.insert(out.end(), {a, b, c, a, c, d});
}

bool Graphic::Raycast(Vector2 p, const RectNode& node) const { return node.ScreenRect().Contains(p); }

void Graphic::LoadGraphic(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "color", color);
  context.Read(entry, "raycastTarget", raycastTarget);
  bool on = true;
  if (context.Read(entry, "enabled", on)) SetEnabled(on);
}

}  // namespace engine::ui
