/*
 * Turns UTF-8 text into positioned glyph quads and line records for one font and rect. DecodeItems
 * makes a flat list of characters with scaled advances, BreakParagraph divides it into spans of
 * indices, overflow handling shortens or drops spans, and a last pass places the quads. Positions
 * run downwards from the top of the rect. Measuring, fitting and placing must treat kerning and
 * trailing spaces alike, or alignment and the ellipsis drift from the drawn glyphs.
 */
#include "engine/ui/TextLayout.hpp"

#include <algorithm>

#include "engine/ui/Font.hpp"
#include "engine/ui/TextLayoutUtf8.hpp"

namespace engine {
namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr float kFitSlack = 0.01f;  // pixels; keeps a text exactly as wide as its rect on one line

// One decoded character. Line breaks stay in the list so that paragraphs can be found later, but
// no span includes them.
struct Item {
  char32_t codepoint;
  int glyph;      // -1 for a line break
  float advance;  // pixels at the layout size
  float kern;     // pixels, against the item before it on the same line
};

// The ellipsis is a flag and not an item, so its width has to be added wherever the line is
// measured.
struct LineSpan {
  int start, end;  // items [start, end)
  bool ellipsis;
};

// The no-break space U+00A0 is absent, so the words it joins stay on one line.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Ideographic scripts have no spaces: a line may break after any of their characters.
bool BreaksAfter(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Advance width of items [start, end) with trailing spaces left out.
float SpanWidth(const std::vector<Item>& items, int start, int end) {
  while (end > start && IsBreakingSpace(items[static_cast<size_t>(end - 1)].codepoint)) --end;
  float width = 0.0f;
  for (int i = start; i < end; ++i) {
    const Item& item = items[static_cast<size_t>(i)];
    // The first item's kern belongs to a pair split by the line start, so it is left out.
    width += item.advance + (i > start ? item.kern : 0.0f);
  }
  return width;
}

// The longest start of [start, end) that fits `room` (at least nothing).
int FitEnd(const std::vector<Item>& items, int start, int end, float room) {
  // With room 25 and three advances of 10, the pen would reach 10, 20, 30, so the result is start
  // + 2. Spaces never stop the search, as SpanWidth ignores them at the end of a line.
  float pen = 0.0f;
  for (int i = start; i < end; ++i) {
    const Item& item = items[static_cast<size_t>(i)];
    const float next = pen + item.advance + (i > start ? item.kern : 0.0f);
    if (!IsBreakingSpace(item.codepoint) && next > room + kFitSlack) return i;
    pen = next;
  }
  return end;
}

void DecodeItems(Font& font, std::string_view text, float scale, bool kerning, std::vector<Item>& items) {
  items.clear();
  const int space = font.GlyphFor(U' ');
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = Utf8Next(text, pos);
    if (c == U'\r') {
      // The CR is dropped here and the LF makes the break on the next turn; a lone CR becomes a
      // break itself.
      if (pos < text.size() && text[pos] == '\n') continue;  // CR LF is one break
      c = U'\n';
    }
    if (c == U'\n') {
      items.push_back({c, -1, 0.0f, 0.0f});
      continue;
    }
    if (c == U'\t') {
      // A tab is a fixed four spaces wide, not a jump to a tab stop.
      items.push_back({c, space, 4.0f * font.Glyph(space).advance * scale, 0.0f});
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == 0xFEFF) continue;  // controls and byte-order marks draw nothing
    const int glyph = font.GlyphFor(c);
    float kern = 0.0f;
    // A glyph of -1 is a line break, which has no kerning pair with what follows.
    if (kerning && !items.empty() && items.back().glyph >= 0) kern = font.Kerning(items.back().glyph, glyph) * scale;
    items.push_back({c, glyph, font.Glyph(glyph).advance * scale, kern});
  }
}

void BreakParagraph(const std::vector<Item>& items, int first, int last, bool wrap, float width,
                    std::vector<LineSpan>& lines) {
  int start = first;
  // An empty paragraph still yields a line, so blank lines take up height.
  if (first == last) {
    lines.push_back({first, first, false});
    return;
  }
  while (start < last) {
    float pen = 0.0f;
    // bestEnd is where this line would stop and bestNext where the following one would start; they
    // differ by the space that is swallowed between them.
    int bestEnd = -1, bestNext = -1;
    int end = last, next = last;
    bool wrapped = false;
    for (int i = start; i < last; ++i) {
      const Item& item = items[static_cast<size_t>(i)];
      const float step = item.advance + (i > start ? item.kern : 0.0f);
      if (IsBreakingSpace(item.codepoint)) {
        bestEnd = i;
        bestNext = i + 1;
        pen += step;
        continue;
      }
      // Asking for i > start gives each line at least one item, so the loop advances even in a
      // rect narrower than one glyph. With advances of 10 and width 35, "ab cd" overflows at c
      // (40), so the line is [0, 2) and the next starts at 3.
      if (wrap && i > start && pen + step > width + kFitSlack) {
        // A break at the very start would leave an empty line, so leading spaces do not count as
        // one.
        if (bestEnd > start) {
          end = bestEnd;
          next = bestNext;
        } else {
          end = next = i;  // one word wider than the rect: cut it
        }
        wrapped = true;
        break;
      }
      pen += step;
      if (BreaksAfter(item.codepoint)) bestEnd = bestNext = i + 1;
    }
    lines.push_back({start, end, false});
    // The spaces a wrapped line broke at belong to neither line.
    while (wrapped && next < last && IsBreakingSpace(items[static_cast<size_t>(next)].codepoint)) ++next;
    start = next;
  }
}

}  // namespace

TextLayoutResult TextLayout::Layout(Font& font, std::string_view utf8, const TextLayoutSettings& settings) {
  TextLayoutResult result;
  Layout(font, utf8, settings, result);
  return result;
}

void TextLayout::Layout(Font& font, std::string_view utf8, const TextLayoutSettings& settings,
                        TextLayoutResult& out) {
  // Clearing keeps the capacity, so a caller that passes the same result again avoids new
  // allocations.
  out.quads.clear();
  out.lines.clear();
  out.width = out.height = 0.0f;
  out.truncated = false;

  // Scratch buffers kept per thread between calls; both are emptied before use.
  thread_local std::vector<Item> items;
  thread_local std::vector<LineSpan> spans;
  const float scale = settings.fontSize / font.Settings().basePixelSize;
  DecodeItems(font, utf8, scale, settings.kerning, items);

  // A width of zero or less means no limit, so nothing wraps.
  const bool wrap = settings.wrap && settings.width > 0.0f;
  spans.clear();
  if (!items.empty()) {
    int first = 0;
    // The index runs one past the end, which closes the last paragraph. Text ending in a line
    // break therefore gets a final empty line.
    for (int i = 0; i <= static_cast<int>(items.size()); ++i) {
      if (i == static_cast<int>(items.size()) || items[static_cast<size_t>(i)].glyph < 0) {
        BreakParagraph(items, first, i, wrap, settings.width, spans);
        first = i + 1;
      }
    }
  }

  const float ascent = font.Ascent() * scale;
  const float descent = font.Descent() * scale;
  const float lineHeight = (ascent - descent + font.LineGap() * scale) * settings.lineSpacing;
  const float boxHeight = ascent - descent;

  const bool cut = settings.overflow != TextOverflow::Overflow;
  const bool ellipsis = settings.overflow == TextOverflow::Ellipsis;
  const int ellipsisGlyph = ellipsis ? font.GlyphFor(kEllipsis) : -1;
  const float ellipsisAdvance = ellipsis ? font.Glyph(ellipsisGlyph).advance * scale : 0.0f;

  auto endWithEllipsis = [&](LineSpan& span) {
    // Without a width limit the room is practically endless. Room below zero becomes 0, which
    // leaves the ellipsis alone on the line.
    const float room = settings.width > 0.0f ? settings.width - ellipsisAdvance : 1e30f;
    span.end = FitEnd(items, span.start, span.end, std::max(room, 0.0f));
    while (span.end > span.start && IsBreakingSpace(items[static_cast<size_t>(span.end - 1)].codepoint)) --span.end;
    span.ellipsis = true;
  };

  // Wrapped lines were already broken to the width, so only unwrapped ones are shortened here,
  // each by itself.
  if (cut && !wrap && settings.width > 0.0f) {
    for (LineSpan& span : spans) {
      if (SpanWidth(items, span.start, span.end) <= settings.width + kFitSlack) continue;
      out.truncated = true;
      if (ellipsis)
        endWithEllipsis(span);
      else
        span.end = FitEnd(items, span.start, span.end, settings.width);
    }
  }
  if (cut && settings.height > 0.0f && !spans.empty()) {
    size_t fit = 1;  // the first line always shows, so a too-small rect still says something
    // The first line needs boxHeight and each further one lineHeight. Height 50, box 20 and step
    // 24 give 30 / 24 = 1.25, cut to 1, plus 1: two lines.
    if (settings.height + kFitSlack >= boxHeight && lineHeight > 0.0f)
      fit = std::max<size_t>(1, static_cast<size_t>((settings.height + kFitSlack - boxHeight) / lineHeight) + 1);
    if (spans.size() > fit) {
      spans.resize(fit);
      out.truncated = true;
      if (ellipsis) endWithEllipsis(spans.back());
    }
  }

  const size_t lineCount = spans.size();
  out.height = lineCount ? boxHeight + static_cast<float>(lineCount - 1) * lineHeight : 0.0f;
  float top = 0.0f;
  // Text taller than the rect gives a negative top, so it sticks out equally above and below.
  if (settings.alignV == TextAlignV::Middle) top = 0.5f * (settings.height - out.height);
  if (settings.alignV == TextAlignV::Bottom) top = settings.height - out.height;

  // Read after the glyph lookups above, since an atlas that grows changes what the UVs are divided
  // by.
  const float atlasW = static_cast<float>(font.AtlasWidth());
  const float atlasH = static_cast<float>(font.AtlasHeight());
  auto addQuad = [&](int glyphIndex, char32_t codepoint, float penX, float baseline, int line) {
    const FontGlyph& g = font.Glyph(glyphIndex);
    // Glyphs without pixels, such as a space, add no quad, though the pen still advances. Quad
    // indices therefore do not match item indices.
    if (g.width == 0) return;
    TextGlyphQuad q;
    q.x0 = penX + g.xOffset * scale;
    q.y0 = baseline + g.yOffset * scale;
    q.x1 = q.x0 + static_cast<float>(g.width) * scale;
    q.y1 = q.y0 + static_cast<float>(g.height) * scale;
    q.u0 = static_cast<float>(g.atlasX) / atlasW;
    q.v0 = static_cast<float>(g.atlasY) / atlasH;
    q.u1 = static_cast<float>(g.atlasX + g.width) / atlasW;
    q.v1 = static_cast<float>(g.atlasY + g.height) / atlasH;
    q.codepoint = codepoint;
    q.fallback = g.fallback;
    q.line = line;
    out.quads.push_back(q);
  };

  out.lines.reserve(lineCount);
  for (size_t l = 0; l < lineCount; ++l) {
    const LineSpan& span = spans[l];
    TextLine line;
    line.width = SpanWidth(items, span.start, span.end) + (span.ellipsis ? ellipsisAdvance : 0.0f);
    if (settings.alignH == TextAlignH::Center) line.x = 0.5f * (settings.width - line.width);
    if (settings.alignH == TextAlignH::Right) line.x = settings.width - line.width;
    line.baseline = top + ascent + static_cast<float>(l) * lineHeight;
    line.firstQuad = static_cast<int>(out.quads.size());
    float pen = line.x;
    for (int i = span.start; i < span.end; ++i) {
      const Item& item = items[static_cast<size_t>(i)];
      // Same kerning rule as SpanWidth, so the pen ends where the measured width says.
      if (i > span.start) pen += item.kern;
      addQuad(item.glyph, item.codepoint, pen, line.baseline, static_cast<int>(l));
      pen += item.advance;
    }
    if (span.ellipsis) {
      // Trailing spaces were trimmed, so the ellipsis follows the last glyph.
      addQuad(ellipsisGlyph, kEllipsis, line.x + line.width - ellipsisAdvance, line.baseline, static_cast<int>(l));
    }
    line.quadCount = static_cast<int>(out.quads.size()) - line.firstQuad;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
  }
  // Read last: baking the glyphs above may have moved the atlas on.
  out.atlasVersion = font.AtlasVersion();
}

}  // namespace engine
