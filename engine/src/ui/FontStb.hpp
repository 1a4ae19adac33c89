#pragma once
// The narrow face of stb_truetype and stb_rect_pack. Their implementations are compiled static
// inside FontStb.cpp, so no other module's copy of stb can clash with ours.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Font.hpp"

namespace engine::fontstb {

// Face owns the font bytes and stbtt_fontinfo.
std::unique_ptr<Face, FaceDeleter> OpenFace(std::vector<uint8_t> bytes);  // nullptr: not a usable font

float ScaleForEm(const Face& face, float pixels);
void VerticalMetrics(const Face& face, int& ascent, int& descent, int& lineGap);  // font units
int FindGlyph(const Face& face, char32_t codepoint);  // 0: the font lacks it
int AdvanceWidth(const Face& face, int glyph);        // font units
int KernAdvance(const Face& face, int leftGlyph, int rightGlyph);  // font units
// Ink box at this scale in pixels, y down; empty (x0 == x1) for blank glyphs.
void GlyphBox(const Face& face, int glyph, float scale, int& x0, int& y0, int& x1, int& y1);
// Coverage into dst (stride in bytes), box as GlyphBox gives it.
void RenderCoverage(const Face& face, int glyph, float scale, uint8_t* dst, int width, int height, int stride);
// Distance field with `padding` pixels around the ink; the bitmap and its offset from the pen.
// Empty for blank glyphs.
std::vector<uint8_t> RenderSdf(const Face& face, int glyph, float scale, int padding, int& width, int& height,
                               int& xOffset, int& yOffset);

// A skyline packer that keeps its state, so glyphs can be added one batch at a time.
std::unique_ptr<Packer, PackerDeleter> MakePacker(int width, int height);
struct PackRect {
  int w = 0, h = 0;  // in
  int x = 0, y = 0;  // out
  bool packed = false;
};
// Packs every rect or reports false (some may then be placed; the caller discards the packer).
bool Pack(Packer& packer, std::vector<PackRect>& rects);

}  // namespace engine::fontstb
