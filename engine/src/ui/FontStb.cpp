// The one place stb_truetype and stb_rect_pack are compiled. Both are static here, so another
// module compiling its own copy of stb links without clashes.
#include "FontStb.hpp"

#include <cstdlib>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::fontstb {

// stbtt_fontinfo keeps a raw pointer into the font data and does not copy it. The bytes must
// therefore live as long as `info` and must not be resized or replaced once stbtt_InitFont has
// run.
struct Face {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
};

// After stbrp_init_target the context points into `nodes` and also into itself. Neither may be
// moved, copied or resized from then on, which is why MakePacker puts the whole struct on the heap
// first.
struct Packer {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
};

// The deleters live here because Face and Packer are complete types only in this file; code that
// sees just the header can still destroy its unique_ptr.
void FaceDeleter::operator()(Face* face) const { delete face; }
void PackerDeleter::operator()(Packer* packer) const { delete packer; }

std::unique_ptr<Face, FaceDeleter> OpenFace(std::vector<uint8_t> bytes) {
  // The smallest real font is far larger; this keeps stb from reading a header past the end.
  if (bytes.size() < 256) return nullptr;
  std::unique_ptr<Face, FaceDeleter> face(new Face);
  // Move first, then hand out pointers: stb has to see the buffer at its final place.
  face->bytes = std::move(bytes);
  // Index 0 picks the first font of a collection and also works for a plain single-font file; a
  // negative result means the data is not a font stb knows.
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0) return nullptr;
  if (!stbtt_InitFont(&face->info, face->bytes.data(), offset)) return nullptr;
  return face;
}

// Maps the font's em square to `pixels`: with 2048 units per em, 32 pixels gives 32 / 2048 =
// 0.015625 pixels per unit.
float ScaleForEm(const Face& face, float pixels) { return stbtt_ScaleForMappingEmToPixels(&face.info, pixels); }

void VerticalMetrics(const Face& face, int& ascent, int& descent, int& lineGap) {
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
}

int FindGlyph(const Face& face, char32_t codepoint) {
  return stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
}

int AdvanceWidth(const Face& face, int glyph) {
  int advance = 0, leftBearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &leftBearing);
  return advance;
}

int KernAdvance(const Face& face, int leftGlyph, int rightGlyph) {
  return stbtt_GetGlyphKernAdvance(&face.info, leftGlyph, rightGlyph);
}

void GlyphBox(const Face& face, int glyph, float scale, int& x0, int& y0, int& x1, int& y1) {
  // Zeroed before the early return, so a blank glyph such as a space yields an empty box and no
  // stale values.
  x0 = y0 = x1 = y1 = 0;
  if (stbtt_IsGlyphEmpty(&face.info, glyph)) return;
  stbtt_GetGlyphBitmapBox(&face.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
}

void RenderCoverage(const Face& face, int glyph, float scale, uint8_t* dst, int width, int height, int stride) {
  // Rows start `stride` bytes apart, so a glyph can be drawn straight into a larger atlas with dst
  // at its top-left pixel.
  stbtt_MakeGlyphBitmap(&face.info, dst, width, height, stride, scale, scale, glyph);
}

std::vector<uint8_t> RenderSdf(const Face& face, int glyph, float scale, int padding, int& width, int& height,
                               int& xOffset, int& yOffset) {
  width = height = xOffset = yOffset = 0;
  if (stbtt_IsGlyphEmpty(&face.info, glyph)) return {};
  // 128 on the outline, 0 at `padding` pixels outside it.
  const float distanceScale = 128.0f / static_cast<float>(padding);
  // With padding 8 the scale is 16 per pixel: 4 pixels outside the outline stores 128 - 64 = 64, 8
  // pixels outside stores 0, and the inside saturates at 255 after about 8 pixels.
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&face.info, scale, glyph, padding, 128, distanceScale, &width, &height, &xOffset, &yOffset);
  if (!sdf) {
    width = height = xOffset = yOffset = 0;
    return {};
  }
  // Copied into a vector because stb allocated the buffer and it has to go back through
  // stbtt_FreeSDF.
  std::vector<uint8_t> out(sdf, sdf + static_cast<size_t>(width) * static_cast<size_t>(height));
  stbtt_FreeSDF(sdf, nullptr);
  return out;
}

std::unique_ptr<Packer, PackerDeleter> MakePacker(int width, int height) {
  std::unique_ptr<Packer, PackerDeleter> packer(new Packer);
  // One node per pixel of width is what stb asks for to pack at full precision; with fewer it
  // would round widths up.
  packer->nodes.resize(static_cast<size_t>(width));
  stbrp_init_target(&packer->context, width, height, packer->nodes.data(), width);
  return packer;
}

// The skyline stays in the packer between calls, so a later batch fills the room left by earlier
// ones. Where `packed` is false, x and y are not a usable position.
bool Pack(Packer& packer, std::vector<PackRect>& rects) {
  std::vector<stbrp_rect> stbRects(rects.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    stbRects[i] = stbrp_rect{};
    stbRects[i].id = static_cast<int>(i);
    stbRects[i].w = rects[i].w;
    stbRects[i].h = rects[i].h;
  }
  const int all = stbrp_pack_rects(&packer.context, stbRects.data(), static_cast<int>(stbRects.size()));
  // stb sorts while packing but restores the order; match by id all the same.
  for (const stbrp_rect& r : stbRects) {
    PackRect& out = rects[static_cast<size_t>(r.id)];
    out.packed = r.was_packed != 0;
    out.x = r.x;
    out.y = r.y;
  }
  return all != 0;
}

}  // namespace engine::fontstb
