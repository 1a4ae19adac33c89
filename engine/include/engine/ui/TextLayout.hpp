#pragma once
// Lays a UTF-8 string out in a rectangle: lines, wrapping, alignment and overflow, giving one
// textured quad per visible glyph.
//
// Coordinates: the rect's local space in pixels, origin at its top-left corner, x to the right,
// y DOWN. UVs: texels / atlas size, v = 0 at the atlas's top row (its first bytes).
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

enum class TextOverflow {
  Overflow,  // lines past the rect's bottom, and unwrapped lines past its width, are kept
  Truncate,  // lines that would cross the bottom are dropped (the first line is always kept);
             // with wrapping off, a line is cut after the last glyph that fits the width
  Ellipsis,  // as Truncate, and the last line kept ends in "…" when anything was cut
};

struct TextLayoutSettings {
  float fontSize = 32.0f;      // em size in pixels
  float width = 0.0f;          // rect size in pixels
  float height = 0.0f;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  float lineSpacing = 1.0f;    // multiplies the font's line height
  bool wrap = false;           // break lines at spaces (or between ideographs) to fit a width > 0
  TextOverflow overflow = TextOverflow::Overflow;
  bool kerning = true;
};

struct TextGlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // top-left and bottom-right, rect space (y down)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // matching atlas UVs
  char32_t codepoint = 0;
  bool fallback = false;                 // the font lacks it: this is the box
  int line = 0;
};

struct TextLine {
  float x = 0;         // pen start (after alignment)
  float baseline = 0;  // y of the baseline
  float width = 0;     // advance width, trailing spaces left out
  int firstQuad = 0;
  int quadCount = 0;
};

struct TextLayoutResult {
  std::vector<TextGlyphQuad> quads;
  std::vector<TextLine> lines;
  float width = 0;    // measured: the widest line
  float height = 0;   // measured: first line's ascent to last line's descent
  bool truncated = false;
  uint64_t atlasVersion = 0;  // UVs are valid for this atlas; lay out again when it changes
};

class TextLayout {
 public:
  // Bakes any glyph the text needs that the atlas lacks, so it may change font.AtlasVersion().
  static TextLayoutResult Layout(Font& font, std::string_view utf8, const TextLayoutSettings& settings);
  // The same into an existing result, reusing its storage (for texts laid out every frame).
  static void Layout(Font& font, std::string_view utf8, const TextLayoutSettings& settings, TextLayoutResult& out);
};

}  // namespace engine
