#pragma once
// Something a canvas draws and the pointer can hit: the base of Image and Text.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
class Texture;
}

namespace engine::ui {

// State of one canvas pass. Positions handed to Emit are screen pixels, origin bottom-left (the
// layout's space); the renderer wants top-left, so Emit flips them.
struct UIDrawContext {
  Renderer* renderer = nullptr;  // null: lay out only
  int width = 0, height = 0;     // target pixels
  bool clipped = false;
  Rect clip;                     // screen pixels, bottom-left origin
  int graphicsDrawn = 0;         // graphics that gave geometry (for tests and stats)
  int graphicsRebuilt = 0;       // of those, graphics whose geometry was made anew this pass

  // Triangles (a multiple of 3) in bottom-left screen pixels; flipped in place.
  void Emit(std::vector<UIVertex>& vertices, const Texture* texture, UITextureMode mode = UITextureMode::Color);
  // Bottom-left screen pixels to the renderer's top-left ones, in place.
  void Flip(std::vector<UIVertex>& vertices) const;
  // Triangles already flipped, e.g. kept from an earlier frame.
  void Submit(const std::vector<UIVertex>& flipped, const Texture* texture, UITextureMode mode = UITextureMode::Color);
  // A rectangle with uv (u0, v0) at its bottom-left corner and (u1, v1) at its top-right.
  static void AddQuad(std::vector<UIVertex>& out, const Rect& r, const Vector4& uv, const glm::vec4& colour);
};

class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  // Multipliers owned by widgets, so they never overwrite the colour game code set: a
  // selectable's state tint and a toggle's check mark fade.
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  float fadeAlpha = 1.0f;

  glm::vec4 DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * fadeAlpha};
  }
  // Runs for every graphic of a canvas before any draws, so work that can move shared data (a
  // text baking glyphs into the atlas) is done before geometry that uses it is submitted.
  virtual void Prepare(const RectNode& node) {}
  // Draws into the context at the object's place on screen.
  virtual void Draw(UIDrawContext& context, const RectNode& node) {}
  // Whether a screen point hits this graphic (its whole rectangle).
  virtual bool Raycast(Vector2 screenPoint, const RectNode& node) const;

 protected:
  void LoadGraphic(const nlohmann::json& entry, PrefabContext& context);
  // What Draw gave last, flipped for the renderer. A graphic keeps it while everything it was made
  // from compares equal (it compares the values themselves, so no way of changing a field can be
  // missed), and hands the same triangles over again.
  std::vector<UIVertex> kept_;
  bool keptValid_ = false;
};

}  // namespace engine::ui
