/*
 * Loads whole DejaVu faces and checks the glyph atlas from outside: what is baked at load, how the
 * atlas grows when GlyphFor meets a new character, and what happens when it is full or the input
 * is no font. An index from GlyphFor goes to Glyph, whose rect then picks texels out of
 * AtlasPixels, so pixels can be compared wherever a glyph was packed. AtlasVersion is the sign
 * that something was baked. GlyphFor can change the atlas, so tests fetch a glyph again after
 * looking up new characters.
 */
#include "engine/ui/Font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FontTestSupport.hpp"
#include "engine/core/Debug.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

using fonttest::GlyphTexels;
using fonttest::LoadDejaVu;

// A glyph without texels, such as the space, gives 0: max_element on an empty range returns the
// end, which must not be dereferenced.
uint8_t MaxTexel(const Font& font, const FontGlyph& g) {
  const auto texels = GlyphTexels(font, g);
  return texels.empty() ? 0 : *std::max_element(texels.begin(), texels.end());
}

// x and y count from the glyph's own top-left texel and are not range-checked, so callers keep
// them below width and height.
uint8_t Texel(const Font& font, const FontGlyph& g, int x, int y) {
  return font.AtlasPixels()[static_cast<size_t>(g.atlasY + y) * font.AtlasWidth() + g.atlasX + x];
}

// Every baked glyph lies inside the atlas and no two overlap.
void ExpectRectsDisjoint(const Font& font) {
  // Glyphs without width occupy no texels and would only add meaningless rects to the comparison.
  std::vector<const FontGlyph*> placed;
  for (const FontGlyph& g : font.Glyphs())
    if (g.width > 0) placed.push_back(&g);
  for (size_t i = 0; i < placed.size(); ++i) {
    const FontGlyph& a = *placed[i];
    ASSERT_GE(a.atlasX, 0);
    ASSERT_GE(a.atlasY, 0);
    ASSERT_LE(a.atlasX + a.width, font.AtlasWidth());
    ASSERT_LE(a.atlasY + a.height, font.AtlasHeight());
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const FontGlyph& b = *placed[j];
      // One separating side is enough, and touching counts as apart: a rect at x 0 with width 10
      // and another at x 10 share no texel.
      const bool apart = a.atlasX + a.width <= b.atlasX || b.atlasX + b.width <= a.atlasX ||
                         a.atlasY + a.height <= b.atlasY || b.atlasY + b.height <= a.atlasY;
      ASSERT_TRUE(apart) << "U+" << std::hex << static_cast<uint32_t>(a.codepoint) << " overlaps U+"
                         << static_cast<uint32_t>(b.codepoint);
    }
  }
}

// IsBaked is asked before any GlyphFor call, so a pass means that loading alone put the characters
// in the atlas.
TEST(Font, BakesTheGameCharactersUpFrontInDisjointRects) {
  auto font = LoadDejaVu();
  ASSERT_TRUE(font);
  for (char32_t c : {U'A', U'9', U'+', U'\u00D7', U'\u2026', U'\u2605', U'\u00E9', U'\uFFFD'})
    EXPECT_TRUE(font->IsBaked(c)) << std::hex << static_cast<uint32_t>(c);
  EXPECT_FALSE(font->HasCodepoint(U'\u9519'));  // DejaVu Sans has no CJK
  EXPECT_GT(font->Ascent(), 0.0f);
  // Descent is negative, measured from the baseline, so a line's height is ascent minus descent.
  EXPECT_LT(font->Descent(), 0.0f);
  EXPECT_GT(font->AtlasVersion(), 0u);
  ExpectRectsDisjoint(*font);
}

TEST(Font, GlyphsHaveInkWhereTheOutlineIs) {
  for (FontAtlasMode mode : {FontAtlasMode::Sdf, FontAtlasMode::Coverage}) {
    FontSettings settings;
    settings.mode = mode;
    auto font = LoadDejaVu(settings);
    ASSERT_TRUE(font);
    const FontGlyph& a = font->Glyph(font->GlyphFor(U'A'));
    // The padding lies on both sides of the ink, so a box no wider than twice the padding would
    // hold no letter.
    ASSERT_GT(a.width, 2 * settings.padding);
    // Inside the outline: SDF texels above the edge value by a pixel or more, coverage near full.
    const int inked = mode == FontAtlasMode::Sdf ? 150 : 200;
    EXPECT_GT(MaxTexel(*font, a), inked);
    // 'I' is a bar through the middle of its box; its corners are far outside the ink.
    const FontGlyph& bar = font->Glyph(font->GlyphFor(U'I'));
    EXPECT_GT(Texel(*font, bar, bar.width / 2, bar.height / 2), 160);
    EXPECT_LT(Texel(*font, bar, 0, 0), 20);
    EXPECT_LT(Texel(*font, bar, bar.width - 1, bar.height - 1), 20);
    // Spaces take room but no texels.
    const FontGlyph& space = font->Glyph(font->GlyphFor(U' '));
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0.0f);
  }
}

// The version is read right after loading; any baking done by the failed lookups below would raise
// it.
TEST(Font, MissingCodePointsShareOneVisibleBox) {
  auto font = LoadDejaVu();
  ASSERT_TRUE(font);
  const uint64_t version = font->AtlasVersion();
  const int a = font->GlyphFor(U'\u9519');
  const int b = font->GlyphFor(U'\u8BEF');
  EXPECT_EQ(a, b);
  EXPECT_EQ(font->GlyphFor(char32_t{0xD800}), a);  // not a scalar value at all
  const FontGlyph& box = font->Glyph(a);
  EXPECT_TRUE(box.fallback);
  EXPECT_FLOAT_EQ(box.advance, font->Settings().basePixelSize);  // as wide as an ideograph
  EXPECT_GT(MaxTexel(*font, box), 150);  // a distance field: 128 is the outline
  // Hollow: the centre of the box is empty.
  EXPECT_LT(Texel(*font, box, box.width / 2, box.height / 2), 20);
  EXPECT_EQ(font->AtlasVersion(), version) << "the box is baked once, up front";
}

TEST(Font, GrowsWhenANewCodePointAppears) {
  FontSettings settings;
  // With the common set left out, the atlas starts without Zhe and the first GlyphFor has to add
  // it.
  settings.bakeCommonGlyphs = false;
  auto font = LoadDejaVu(settings);
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->IsBaked(U'\u0416'));
  const uint64_t before = font->AtlasVersion();
  const int zhe = font->GlyphFor(U'\u0416');  // Cyrillic Zhe
  EXPECT_TRUE(font->IsBaked(U'\u0416'));
  EXPECT_FALSE(font->Glyph(zhe).fallback);
  EXPECT_GT(font->AtlasVersion(), before);
  EXPECT_GT(MaxTexel(*font, font->Glyph(zhe)), 150);
  const uint64_t after = font->AtlasVersion();
  EXPECT_EQ(font->GlyphFor(U'\u0416'), zhe);
  EXPECT_EQ(font->AtlasVersion(), after) << "a baked glyph is not baked again";
}

TEST(Font, RepackingKeepsEveryGlyphsPixels) {
  // A small atlas that must widen (and so re-pack) to take Latin-1 after ASCII.
  FontSettings settings;
  settings.basePixelSize = 24;
  settings.padding = 3;
  settings.atlasWidth = 64;
  settings.maxAtlasSize = 1024;
  settings.bakeCommonGlyphs = false;
  auto font = LoadDejaVu(settings);
  ASSERT_TRUE(font);
  std::vector<std::pair<char32_t, std::vector<uint8_t>>> before;
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    // This pass only bakes. Texels are read in a second pass, once all 94 characters are in,
    // because baking a later one can still move an earlier rect.
    font->GlyphFor(c);
    before.emplace_back(c, std::vector<uint8_t>());
  }
  for (auto& [c, texels] : before) texels = GlyphTexels(*font, font->Glyph(font->GlyphFor(c)));
  const int widthBefore = font->AtlasWidth();
  for (char32_t c = 0xA1; c <= 0xFF; ++c) font->GlyphFor(c);
  EXPECT_GT(font->AtlasWidth(), widthBefore);
  // Each glyph is looked up anew, since its atlas position may have changed; only the texel
  // contents must be the same.
  for (const auto& [c, texels] : before)
    EXPECT_EQ(GlyphTexels(*font, font->Glyph(font->GlyphFor(c))), texels) << static_cast<char>(c);
  ExpectRectsDisjoint(*font);
}

TEST(Font, AFullAtlasWarnsOnceAndFallsBackToTheBox) {
  FontSettings settings;
  settings.basePixelSize = 32;
  settings.padding = 4;
  settings.atlasWidth = 128;
  // The limit equals the starting width, so the atlas cannot widen to make room.
  settings.maxAtlasSize = 128;
  settings.bakeCommonGlyphs = false;
  auto font = LoadDejaVu(settings);
  ASSERT_TRUE(font);
  // Capturing starts after the load, so the count covers only what the 26 lookups log. One message
  // is expected however many letters fail.
  LogCapture log;
  std::vector<char32_t> kept;
  for (char32_t c = U'A'; c <= U'Z'; ++c)
    if (!font->Glyph(font->GlyphFor(c)).fallback) kept.push_back(c);
  EXPECT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), 26u);
  EXPECT_EQ(log.Count("glyph atlas is full"), 1);
  // Letters that got a place must keep it after others were turned away.
  for (char32_t c : kept) EXPECT_FALSE(font->Glyph(font->GlyphFor(c)).fallback);
  EXPECT_LE(font->AtlasHeight(), 128);
  ExpectRectsDisjoint(*font);
}

TEST(Font, RejectsWhatIsNotAFont) {
  LogCapture log;
  std::vector<uint8_t> junk(4096, 0x5A);
  // The third argument is the name that has to turn up in the log, as bytes have no path of their
  // own.
  EXPECT_EQ(Font::LoadFromBytes(junk, {}, "junk.ttf"), nullptr);
  EXPECT_EQ(Font::LoadFromBytes({}, {}, "empty.ttf"), nullptr);
  EXPECT_EQ(Font::LoadFromFile(fonttest::AssetPath("Fonts/NoSuchFont.ttf")), nullptr);
  EXPECT_TRUE(log.Contains("junk.ttf"));
  EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
}

TEST(Font, BoldFaceLoadsAndIsHeavier) {
  auto regular = LoadDejaVu();
  auto bold = LoadDejaVu({}, "DejaVuSans-Bold.ttf");
  ASSERT_TRUE(regular && bold);
  // Counts texels inside the outline, so it measures the inked area. An 'l' is little more than a
  // stem, which makes that area follow the stroke's weight.
  auto inked = [](Font& font, char32_t c) {
    int count = 0;
    for (uint8_t t : GlyphTexels(font, font.Glyph(font.GlyphFor(c)))) count += t > 128;
    return count;
  };
  // Bold must have over a quarter more ink: with 400 texels in the regular face, it needs more
  // than 500.
  EXPECT_GT(inked(*bold, U'l'), inked(*regular, U'l') * 5 / 4);
}

TEST(Font, WritesTheAtlasAsPng) {
  // For looking at: build/ui_font_atlas_<mode>.png.
  for (FontAtlasMode mode : {FontAtlasMode::Sdf, FontAtlasMode::Coverage}) {
    FontSettings settings;
    settings.mode = mode;
    auto font = LoadDejaVu(settings);
    ASSERT_TRUE(font);
    // Puts a glyph added after loading into the picture too.
    font->GlyphFor(U'\u0416');
    const std::string path =
        fonttest::OutputPath(mode == FontAtlasMode::Sdf ? "ui_font_atlas_sdf.png" : "ui_font_atlas_coverage.png");
    // One byte per texel and no gap between rows, so the stride is the atlas width. stbi_write_png
    // returns 0 on failure.
    EXPECT_NE(stbi_write_png(path.c_str(), font->AtlasWidth(), font->AtlasHeight(), 1, font->AtlasPixels().data(),
                             font->AtlasWidth()),
              0);
  }
}

}  // namespace
}  // namespace engine
