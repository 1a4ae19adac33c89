/*
 * Lays strings out with TextLayout::Layout and checks the lines and quads it returns: alignment,
 * breaking, overflow, kerning, missing glyphs and bad UTF-8. Coordinates start at the rect's
 * top-left corner with y growing downwards, and each line owns a consecutive run of quads. Most
 * tests share one font through the fixture; the atlas test loads its own, because it needs
 * characters that are not yet baked. RenderSdf turns a layout into grey pixels, so that the last
 * tests can check, or show, that ink lands where the quads say.
 */
#include "engine/ui/TextLayout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FontTestSupport.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/TextLayoutUtf8.hpp"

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

class TextLayoutTest : public ::testing::Test {
 protected:
  // The font is shared with other tests, so glyphs baked by one stay for the next. If it is null,
  // the failed assertion in SetUp keeps the test body from running.
  void SetUp() override {
    font = fonttest::SharedDejaVu();
    ASSERT_NE(font, nullptr);
  }
  TextLayoutResult Lay(std::string_view text, TextLayoutSettings s) { return TextLayout::Layout(*font, text, s); }
  // Starts from the default settings, which neither wrap nor cut. The default size of 64 equals
  // the font's base size, so glyph metrics can be compared without scaling.
  static TextLayoutSettings Rect(float w, float h, float size = 64.0f) {
    TextLayoutSettings s;
    s.width = w;
    s.height = h;
    s.fontSize = size;
    return s;
  }
  // The code points drawn on one line, as UTF-8.
  static std::string LineText(const TextLayoutResult& r, int line) {
    // Spaces have no quads, so "drift left" reads back as "driftleft".
    std::string out;
    for (const TextGlyphQuad& q : r.quads)
      if (q.line == line) Utf8Append(out, q.codepoint);
    return out;
  }
  // Not owned: the static pointer inside SharedDejaVu keeps the font alive.
  Font* font = nullptr;
};

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesTheLineInTheRect) {
  TextLayoutSettings s = Rect(800, 200);
  const TextLayoutResult left = Lay("BEST 9999+", s);
  s.alignH = TextAlignH::Center;
  const TextLayoutResult centre = Lay("BEST 9999+", s);
  s.alignH = TextAlignH::Right;
  const TextLayoutResult right = Lay("BEST 9999+", s);
  ASSERT_EQ(left.lines.size(), 1u);
  const float w = left.width;
  EXPECT_GT(w, 200.0f);
  EXPECT_LT(w, 800.0f);
  EXPECT_FLOAT_EQ(left.lines[0].x, 0.0f);
  EXPECT_NEAR(centre.lines[0].x + w / 2, 400.0f, 1e-3);
  EXPECT_NEAR(right.lines[0].x + w, 800.0f, 1e-3);
  // Glyphs move with their line, all by the same amount.
  ASSERT_EQ(left.quads.size(), 9u);  // the space has no quad
  ASSERT_EQ(centre.quads.size(), left.quads.size());
  for (size_t i = 0; i < left.quads.size(); ++i) {
    EXPECT_NEAR(centre.quads[i].x0 - left.quads[i].x0, (800 - w) / 2, 1e-3);
    EXPECT_NEAR(right.quads[i].x1 - left.quads[i].x1, 800 - w, 1e-3);
  }
  // The ink of a centred text is centred too, within the side bearings.
  const float inkLeft = centre.quads.front().x0 + font->Settings().padding;
  // Quads include the padding around the ink, so it is taken off at both ends. It needs no scaling
  // at size 64.
  const float inkRight = centre.quads.back().x1 - font->Settings().padding;
  EXPECT_NEAR((inkLeft + inkRight) / 2, 400.0f, 8.0f);
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheBlockInTheRect) {
  TextLayoutSettings s = Rect(600, 500);
  s.alignV = TextAlignV::Top;
  const TextLayoutResult top = Lay("3\n2", s);
  s.alignV = TextAlignV::Middle;
  const TextLayoutResult middle = Lay("3\n2", s);
  s.alignV = TextAlignV::Bottom;
  const TextLayoutResult bottom = Lay("3\n2", s);
  const float ascent = font->Ascent(), descent = font->Descent();  // base size is 64, as here
  ASSERT_EQ(top.lines.size(), 2u);
  // The first line takes ascent minus descent, and the second adds a full step including the gap;
  // no gap follows the last line. Ascent 60, descent -15 and gap 5 would give 75 + 80 = 155.
  EXPECT_NEAR(top.height, ascent - descent + (ascent - descent + font->LineGap()), 1e-3);
  EXPECT_NEAR(top.lines[0].baseline, ascent, 1e-3);
  EXPECT_NEAR(middle.lines[0].baseline - ascent, (500 - middle.height) / 2, 1e-3);
  // Descent is negative, so subtracting it goes down from the last baseline to the bottom of the
  // block.
  EXPECT_NEAR(bottom.lines[1].baseline - descent, 500.0f, 1e-3);
}

TEST_F(TextLayoutTest, NewlinesAndLineSpacing) {
  TextLayoutSettings s = Rect(600, 600);
  const TextLayoutResult r = Lay("go\nA\r\nB\rC\n", s);
  ASSERT_EQ(r.lines.size(), 5u);  // CR LF is one break, a lone CR is one, a final newline opens a line
  EXPECT_EQ(LineText(r, 0), "go");
  EXPECT_EQ(LineText(r, 1), "A");
  EXPECT_EQ(LineText(r, 3), "C");
  EXPECT_EQ(r.lines[4].quadCount, 0);
  // The distance between baselines is what lineSpacing multiplies, so this step is the reference
  // for the spaced layout.
  const float step = r.lines[1].baseline - r.lines[0].baseline;
  EXPECT_GT(step, 60.0f);
  s.lineSpacing = 1.5f;
  const TextLayoutResult spaced = Lay("go\nA", s);
  EXPECT_NEAR(spaced.lines[1].baseline - spaced.lines[0].baseline, 1.5f * step, 1e-3);
  // Empty text has no lines at all, unlike text ending in a newline, which has an empty last line.
  EXPECT_TRUE(Lay("", s).lines.empty());
  EXPECT_EQ(Lay("", s).height, 0.0f);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpaces) {
  const std::string text = "drift left   drift right drift";
  TextLayoutSettings s = Rect(0, 1000, 48);
  // Measured while wrapping is still off, so it is the width of the unbroken words. Taking the
  // width from the text, with 2 to spare, keeps the expected breaks independent of the font's
  // exact metrics.
  s.width = Lay("drift right", s).width + 2;
  s.wrap = true;
  const TextLayoutResult r = Lay(text, s);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(LineText(r, 0), "driftleft");
  EXPECT_EQ(LineText(r, 1), "driftright");
  EXPECT_EQ(LineText(r, 2), "drift");
  for (const TextLine& line : r.lines) EXPECT_LE(line.width, s.width);
  // A wrapped line starts at the left edge: the spaces it broke at are not carried over.
  EXPECT_NEAR(r.quads[static_cast<size_t>(r.lines[1].firstQuad)].x0,
              r.quads[static_cast<size_t>(r.lines[0].firstQuad)].x0, 1e-3);
  // Without wrapping it is one line, wider than the rect.
  s.wrap = false;
  const TextLayoutResult one = Lay(text, s);
  EXPECT_EQ(one.lines.size(), 1u);
  EXPECT_GT(one.width, s.width);
}

// With no space to break at, the word is split between letters. All eight quads must survive, and
// each line must take at least one glyph, or breaking would make no progress.
TEST_F(TextLayoutTest, AWordWiderThanTheRectIsCutNotLost) {
  TextLayoutSettings s = Rect(100, 1000, 40);
  s.wrap = true;
  const TextLayoutResult r = Lay("WWWWWWWW", s);
  EXPECT_GT(r.lines.size(), 2u);
  EXPECT_EQ(r.quads.size(), 8u);
  for (const TextLine& line : r.lines) {
    EXPECT_GT(line.quadCount, 0);
    EXPECT_LE(line.width, 100.0f);
  }
}

TEST_F(TextLayoutTest, MissingGlyphsGetTheBoxWithAWideAdvance) {
  TextLayoutSettings s = Rect(800, 100, 50);
  // The literal is split before B because B is a hex digit and would be read as part of the \x99
  // escape.
  const TextLayoutResult r = Lay("A\xE9\x94\x99" "B", s);  // A 错 B
  ASSERT_EQ(r.quads.size(), 3u);
  EXPECT_FALSE(r.quads[0].fallback);
  EXPECT_TRUE(r.quads[1].fallback);
  EXPECT_EQ(r.quads[1].codepoint, U'\u9519');
  EXPECT_FALSE(r.quads[2].fallback);
  // Advances are stored at the base size of 64, so they are scaled by 50/64. The box is as wide as
  // the base size and therefore adds exactly 50.
  const float a = font->Glyph(font->GlyphFor(U'A')).advance * 50 / 64;
  const float b = font->Glyph(font->GlyphFor(U'B')).advance * 50 / 64;
  EXPECT_NEAR(r.width, a + 50 + b, 1.0f);  // kerning against the box is none
  EXPECT_GT(r.quads[1].x1 - r.quads[1].x0, 0.0f);
  // Neighbouring quads may overlap by their padding, hence the allowance of 12.
  EXPECT_LT(r.quads[1].x1, r.quads[2].x0 + 12);  // does not cover the next letter
}

TEST_F(TextLayoutTest, ChineseErrorTextLaysOutAsFiveBoxes) {
  const std::string text = "\xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x81\xEF\xBC\x81\xEF\xBC\x81";  // 错误！！！
  TextLayoutSettings s = Rect(1000, 200, 40);
  s.alignH = TextAlignH::Center;
  const TextLayoutResult r = Lay(text, s);
  ASSERT_EQ(r.quads.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(r.quads[i].fallback);
    if (i > 0) {
      EXPECT_NEAR(r.quads[i].x0 - r.quads[i - 1].x0, 40.0f, 1e-3);
    }
  }
  // Five boxes of 40 make 200, and centring them in 1000 leaves 400 on the left.
  EXPECT_NEAR(r.width, 200.0f, 1e-3);
  EXPECT_NEAR(r.lines[0].x, 400.0f, 1e-3);
  // Ideographs need no spaces to wrap.
  s.width = 100;
  s.wrap = true;
  const TextLayoutResult wrapped = Lay(text, s);
  // Two boxes of 40 fit in 100 and a third does not, so the five split as 2, 2 and 1.
  ASSERT_EQ(wrapped.lines.size(), 3u);
  EXPECT_EQ(wrapped.lines[0].quadCount, 2);
  EXPECT_EQ(wrapped.lines[2].quadCount, 1);
}

TEST_F(TextLayoutTest, BadBytesShowAsTheReplacementGlyph) {
  // The first literal is split so that the 2 is not read as part of \xFF. The text ends inside a
  // three-byte sequence, and its two leftover bytes give one replacement, not two.
  const TextLayoutResult r = Lay("1\xFF" "2\xE2\x82", Rect(500, 100));
  ASSERT_EQ(r.quads.size(), 4u);
  EXPECT_EQ(r.quads[1].codepoint, kReplacementCharacter);
  EXPECT_EQ(r.quads[3].codepoint, kReplacementCharacter);
  EXPECT_FALSE(r.quads[1].fallback);  // DejaVu draws U+FFFD itself
}

TEST_F(TextLayoutTest, OverflowModes) {
  const std::string text = "one\ntwo\nthree\nfour";
  TextLayoutSettings s = Rect(400, 170, 64);  // room for two lines of 64 px
  const TextLayoutResult all = Lay(text, s);
  EXPECT_EQ(all.lines.size(), 4u);
  EXPECT_GT(all.height, 170.0f);
  EXPECT_FALSE(all.truncated);

  s.overflow = TextOverflow::Truncate;
  const TextLayoutResult cut = Lay(text, s);
  ASSERT_EQ(cut.lines.size(), 2u);
  // Dropping whole lines counts as truncation, even though no line was cut in its width.
  EXPECT_TRUE(cut.truncated);
  EXPECT_LE(cut.height, 170.0f);
  EXPECT_EQ(LineText(cut, 1), "two");

  s.overflow = TextOverflow::Ellipsis;
  const TextLayoutResult dots = Lay(text, s);
  ASSERT_EQ(dots.lines.size(), 2u);
  // "two" itself fits; the ellipsis after it stands for the lines dropped below.
  EXPECT_EQ(LineText(dots, 1), "two\xE2\x80\xA6");

  // A rect lower than one line still shows the first line.
  s.height = 10;
  EXPECT_EQ(Lay(text, s).lines.size(), 1u);

  // Unwrapped, too wide: cut at the width, with the ellipsis inside it.
  TextLayoutSettings wide = Rect(300, 100, 64);
  wide.overflow = TextOverflow::Ellipsis;
  const TextLayoutResult name = Lay("Skidline Champion", wide);
  EXPECT_TRUE(name.truncated);
  EXPECT_LE(name.width, 300.0f);
  // The lower bound catches a cut made much too early.
  EXPECT_GT(name.width, 200.0f);
  EXPECT_EQ(name.quads.back().codepoint, U'\u2026');
  // The quad reaches past the ink by its padding, so the padding is removed before comparing with
  // the rect's edge.
  EXPECT_LE(name.quads.back().x1 - font->Settings().padding, 300.0f + 1);
  wide.overflow = TextOverflow::Truncate;
  const TextLayoutResult plain = Lay("Skidline Champion", wide);
  EXPECT_LE(plain.width, 300.0f);
  EXPECT_NE(plain.quads.back().codepoint, U'\u2026');
  // Text that fits is left alone.
  EXPECT_FALSE(Lay("Skid", wide).truncated);
}

TEST_F(TextLayoutTest, KerningTightensPairsThatNeedIt) {
  TextLayoutSettings s = Rect(800, 100, 64);
  // Kerning is on by default. AVAT has the three pairs AV, VA and AT, and together they must save
  // more than 4 units.
  const float kerned = Lay("AVAT", s).width;
  s.kerning = false;
  const float plain = Lay("AVAT", s).width;
  EXPECT_LT(kerned, plain - 4.0f);
}

TEST_F(TextLayoutTest, QuadsScaleWithTheFontSize) {
  const TextLayoutResult small = Lay("x9", Rect(500, 500, 32));
  const TextLayoutResult large = Lay("x9", Rect(500, 500, 128));
  // From 32 to 128 is a factor of 4, which must hold for advances and quad sizes alike.
  EXPECT_NEAR(large.width, 4 * small.width, 1e-2);
  ASSERT_EQ(small.quads.size(), 2u);
  EXPECT_NEAR(large.quads[1].x1 - large.quads[1].x0, 4 * (small.quads[1].x1 - small.quads[1].x0), 1e-2);
  // Same glyph, same UVs, whatever the size.
  EXPECT_FLOAT_EQ(large.quads[1].u0, small.quads[1].u0);
  EXPECT_FLOAT_EQ(large.quads[1].v1, small.quads[1].v1);
}

TEST_F(TextLayoutTest, ArbitraryTextKeepsTheLayoutRules) {
  // Pieces that stress the breaker: spaces in runs, breaks, ideographs, bad bytes, wide letters.
  const char* pieces[] = {" ", "   ", "\n", "\r\n", "\t", "W", "WWWWWWWWWWWW", "drift", "\xE9\x94\x99", "\xFF",
                          "\xE2\x82", "9999+", "\xC3\x97", "i"};
  // The fixed seed gives the same texts in every run, so a failing round can be repeated. Overflow
  // of the unsigned product simply wraps.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    // From 0 to 11 pieces, so empty text is among the cases.
    const int count = static_cast<int>(next() % 12);
    for (int i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
    // Width or height can come out as 0; the limit checks below leave those cases out.
    TextLayoutSettings s = Rect(static_cast<float>(next() % 400), static_cast<float>(next() % 300), 32);
    s.wrap = next() % 2;
    // The casts rely on each of these enums having its three values at 0, 1 and 2.
    s.overflow = static_cast<TextOverflow>(next() % 3);
    s.alignH = static_cast<TextAlignH>(next() % 3);
    s.alignV = static_cast<TextAlignV>(next() % 3);
    const TextLayoutResult r = Lay(text, s);
    SCOPED_TRACE(::testing::Message() << "round " << round << " width " << s.width << " wrap " << s.wrap);
    int quadsSeen = 0;
    for (size_t l = 0; l < r.lines.size(); ++l) {
      const TextLine& line = r.lines[l];
      // Lines must divide the quads without gaps or overlaps: counts of 3, 0 and 2 need first
      // quads 0, 3 and 3. An empty line still gets a valid start.
      ASSERT_EQ(line.firstQuad, quadsSeen);
      quadsSeen += line.quadCount;
      for (int q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q)
        ASSERT_EQ(r.quads[static_cast<size_t>(q)].line, static_cast<int>(l));
      // A line is only wider than a wrapping rect when it holds a single glyph.
      if ((s.wrap || s.overflow != TextOverflow::Overflow) && s.width > 0 && line.quadCount > 1) {
        ASSERT_LE(line.width, s.width + 0.02f);
      }
      ASSERT_LE(line.width, r.width);
    }
    ASSERT_EQ(quadsSeen, static_cast<int>(r.quads.size()));
    // A single line is kept even when it is taller than the rect, so the height limit applies only
    // from two lines on.
    if (s.overflow != TextOverflow::Overflow && s.height > 0 && r.lines.size() > 1) {
      ASSERT_LE(r.height, s.height + 0.02f);
    }
  }
}

TEST(TextLayoutAtlas, ANewCodePointMovesTheAtlasAndTheResultSaysSo) {
  FontSettings settings;
  settings.bakeCommonGlyphs = false;
  // A font of its own, because the shared one may already hold these glyphs, and then the version
  // would not move.
  auto font = fonttest::LoadDejaVu(settings);
  ASSERT_TRUE(font);
  TextLayoutSettings s;
  s.width = 500;
  s.height = 100;
  const TextLayoutResult first = TextLayout::Layout(*font, "ok", s);
  // The result carries the version after its own baking, not the one before it.
  EXPECT_EQ(first.atlasVersion, font->AtlasVersion());
  const TextLayoutResult second = TextLayout::Layout(*font, "ok \xD0\x96", s);  // adds Zhe
  // Whoever still holds the first result can tell from its lower number that the atlas has changed
  // since.
  EXPECT_GT(second.atlasVersion, first.atlasVersion);
  EXPECT_EQ(second.atlasVersion, font->AtlasVersion());
  const TextLayoutResult again = TextLayout::Layout(*font, "ok \xD0\x96", s);
  EXPECT_EQ(again.atlasVersion, second.atlasVersion);
}

// Draws a layout the way the UI shader does (bilinear SDF sample, one-pixel edge), into a grey
// image the size of the rect.
std::vector<uint8_t> RenderSdf(const Font& font, const TextLayoutResult& r, float fontSize, int w, int h) {
  std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
  // Screen pixels per base pixel: 150 over a base of 64 is about 2.34.
  const float pxPerBase = fontSize / font.Settings().basePixelSize;
  const float aw = static_cast<float>(font.AtlasWidth()), ah = static_cast<float>(font.AtlasHeight());
  auto texel = [&](int x, int y) {
    // Blending reads the texel to the right and the one below, which can fall outside the atlas
    // for a glyph at its edge.
    x = std::clamp(x, 0, font.AtlasWidth() - 1);
    y = std::clamp(y, 0, font.AtlasHeight() - 1);
    return font.AtlasPixels()[static_cast<size_t>(y) * font.AtlasWidth() + x] / 255.0f;
  };
  for (const TextGlyphQuad& q : r.quads) {
    for (int y = std::max(0, static_cast<int>(q.y0)); y < std::min(h, static_cast<int>(std::ceil(q.y1))); ++y) {
      for (int x = std::max(0, static_cast<int>(q.x0)); x < std::min(w, static_cast<int>(std::ceil(q.x1))); ++x) {
        // The pixel's centre as a fraction of the quad. Rounding the loop bounds outwards takes in
        // pixels whose centre lies outside, and these are skipped.
        const float tx = (x + 0.5f - q.x0) / (q.x1 - q.x0), ty = (y + 0.5f - q.y0) / (q.y1 - q.y0);
        if (tx < 0 || tx > 1 || ty < 0 || ty > 1) continue;
        // Texel centres sit at half positions, so 0.5 comes off: an atlas position of 10.5 becomes
        // 10.0 and reads texel 10 unmixed.
        const float u = (q.u0 + tx * (q.u1 - q.u0)) * aw - 0.5f, v = (q.v0 + ty * (q.v1 - q.v0)) * ah - 0.5f;
        const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
        const float fu = u - iu, fv = v - iv;
        const float sample = (texel(iu, iv) * (1 - fu) + texel(iu + 1, iv) * fu) * (1 - fv) +
                             (texel(iu, iv + 1) * (1 - fu) + texel(iu + 1, iv + 1) * fu) * fv;
        // Turns the sampled value into a distance from the outline in screen pixels, positive
        // inside the glyph.
        const float distance = (sample - Font::SdfEdgeValue()) * font.SdfUnitsToBasePixels() * pxPerBase;
        // The edge fades over one pixel: -0.5 gives 0, the outline itself 0.5, and +0.5 full ink.
        const float alpha = std::clamp(distance + 0.5f, 0.0f, 1.0f);
        uint8_t& out = image[static_cast<size_t>(y) * w + x];
        // Padded quads of neighbouring letters overlap, so the stronger value wins and an empty
        // margin cannot erase ink already drawn.
        out = std::max(out, static_cast<uint8_t>(alpha * 255));
      }
    }
  }
  return image;
}

TEST_F(TextLayoutTest, DrawnTextHasInkWhereItWasLaidOut) {
  const int w = 400, h = 200;
  TextLayoutSettings s = Rect(w, h, 150);
  s.alignH = TextAlignH::Center;
  s.alignV = TextAlignV::Middle;
  const TextLayoutResult r = Lay("I", s);
  ASSERT_EQ(r.quads.size(), 1u);
  const std::vector<uint8_t> image = RenderSdf(*font, r, 150, w, h);
  const TextGlyphQuad& q = r.quads[0];
  // The bar of the 'I' runs through the middle of its quad, so this pixel lies inside the stem.
  const int cx = static_cast<int>((q.x0 + q.x1) / 2), cy = static_cast<int>((q.y0 + q.y1) / 2);
  EXPECT_EQ(image[static_cast<size_t>(cy) * w + cx], 255);          // the stem
  EXPECT_EQ(image[static_cast<size_t>(cy) * w + cx - 30], 0);       // beside it
  EXPECT_EQ(image[static_cast<size_t>(q.y0 + 2) * w + cx], 0);      // above the cap height
  EXPECT_EQ(image[static_cast<size_t>(r.lines[0].baseline + 3) * w + cx], 0);  // below the baseline
  // y grows downwards, so minus 3 is above the baseline. Three pixels either way stay clear of the
  // soft edge.
  EXPECT_EQ(image[static_cast<size_t>(r.lines[0].baseline - 3) * w + cx], 255);
}

TEST_F(TextLayoutTest, WritesASampleImage) {
  // For looking at: build/ui_text_sample.png, texts the screens show at their sizes.
  const int w = 1080, h = 900;
  std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
  struct Sample {
    const char* text;
    float size, top, height;
    TextAlignH align;
  };
  // Each top plus height must stay within h, as the copy below has no bounds check; the last band
  // ends exactly at 900.
  const Sample samples[] = {
      {"BEST 9999+", 120, 0, 150, TextAlignH::Center},
      {"3", 300, 130, 330, TextAlignH::Center},
      {"\xC3\x97" "12  \xE2\x98\x85\xE2\x98\x85\xE2\x98\x86  Combo\xE2\x80\xA6", 72, 460, 100, TextAlignH::Left},
      {"Hold to drift, release to turn. \xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x81\xEF\xBC\x81\xEF\xBC\x81", 48, 570, 130,
       TextAlignH::Right},
      {"Tap and hold the screen to drift around the curve; AVAT kerning, \xC3\xA9\xC3\xB1\xC3\xBC.", 30, 700, 200,
       TextAlignH::Left},
  };
  for (const Sample& sample : samples) {
    // 40 narrower than the image; the offset of 20 in the copy makes that an equal margin on both
    // sides.
    TextLayoutSettings s = Rect(w - 40, sample.height, sample.size);
    s.alignH = sample.align;
    s.wrap = true;
    const TextLayoutResult r = Lay(sample.text, s);
    // Text that runs past its band is clipped here, since the layout itself does not cut it.
    const std::vector<uint8_t> part = RenderSdf(*font, r, sample.size, w - 40, static_cast<int>(sample.height));
    for (int y = 0; y < static_cast<int>(sample.height); ++y)
      for (int x = 0; x < w - 40; ++x) {
        uint8_t& out = image[static_cast<size_t>(y + static_cast<int>(sample.top)) * w + x + 20];
        // The two images have different row widths, hence the two index formulas. The first band
        // ends at 150 and the second starts at 130, so the maximum keeps both texts where they
        // overlap.
        out = std::max(out, part[static_cast<size_t>(y) * (w - 40) + x]);
      }
  }
  const std::string path = fonttest::OutputPath("ui_text_sample.png");
  EXPECT_NE(stbi_write_png(path.c_str(), w, h, 1, image.data(), w), 0);
}

}  // namespace
}  // namespace engine
