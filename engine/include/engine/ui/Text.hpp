#pragma once
// A UTF-8 label laid out in its rectangle with the UI font (DejaVu Sans, or its bold face).
// Layout happens in canvas units and is kept until the text, size, style, rectangle or the
// font's atlas changes, so a label folded by its scale keeps its line breaks.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
class Font;
class Texture;
}

namespace engine::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// The shared UI fonts, loaded on first use from <assets>/Fonts/. nullptr (logged once) when the
// file is missing; texts then lay out empty.
struct UIFont {
  static Font* Get(bool bold);
  // The face's resource path without extension ("Fonts/DejaVuSans"); its atlas is baked by the
  // build beside it.
  static const char* ResourcePath(bool bold);
  static void Reset();  // drops the fonts and their textures (tests)
};

class Text : public Graphic {
  SKID_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }  // labels do not catch the pointer unless asked to

  std::string text;
  float fontSize = 40.0f;  // canvas units (em size)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;        // break lines to fit the width
  TextOverflow overflow = TextOverflow::Overflow;  // lines past the bottom
  float lineSpacing = 1.0f;

  // Measured size of the laid out text in canvas units (lays out if needed).
  float preferredWidth();
  float preferredHeight();
  // The layout in canvas units, top-left of the rect as origin, y down (lays out if needed).
  const TextLayoutResult& Layout();

  void Prepare(const RectNode& node) override;
  void Draw(UIDrawContext& context, const RectNode& node) override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

 private:
  bool LayoutFor(Vector2 size);
  TextLayoutResult layout_;
  // What layout_ was made from.
  std::string laidText_;
  float laidSize_ = -1, laidSpacing_ = -1;
  Vector2 laidRect_{-1.0f};
  TextAnchor laidAlign_ = TextAnchor::UpperLeft;
  bool laidBold_ = false, laidWrap_ = false;
  TextOverflow laidOverflow_ = TextOverflow::Overflow;
  uint64_t laidAtlas_ = ~0ull;
  uint64_t layoutSerial_ = 0;  // counts layouts made
  // Everything the kept triangles were made from.
  struct Made {
    RectNode node;
    glm::vec4 colour{0.0f};
    uint64_t layout = 0;
    const Font* font = nullptr;
    const Texture* texture = nullptr;
    int targetHeight = 0;
    bool operator==(const Made&) const = default;
  };
  Made made_;
};

}  // namespace engine::ui
