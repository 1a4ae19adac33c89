#pragma once
// A coloured rectangle, optionally textured by a sprite: stretched whole (Simple), nine-sliced
// so the sprite's corners keep their size (Sliced), or partly drawn by fillAmount (Filled) as a
// bar (Horizontal, Vertical) or a sweep round the centre (Radial360, the revive ring).
#include <memory>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine::ui {

class Image : public Graphic {
  SKID_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum Origin : int { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
  enum Origin360 : int { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;  // null: plain colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;           // 0..1
  float pixelsPerUnitMultiplier = 1.0f;  // sliced borders: canvas units = texture pixels / this

  void SetSprite(const std::string& name) { sprite = Sprite::Get(name); }
  void Draw(UIDrawContext& context, const RectNode& node) override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

  // Geometry alone (bottom-left screen pixels), for tests and for Draw.
  void BuildVertices(const RectNode& node, std::vector<UIVertex>& out) const;

 private:
  // Everything the kept triangles were made from.
  struct Made {
    RectNode node;
    glm::vec4 colour{0.0f};
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;
    Vector4 border{0.0f};
    int spriteWidth = 0, spriteHeight = 0;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 0.0f, pixelsPerUnitMultiplier = 0.0f;
    int targetHeight = 0;
    bool operator==(const Made&) const = default;
  };
  Made made_;
};

}  // namespace engine::ui
