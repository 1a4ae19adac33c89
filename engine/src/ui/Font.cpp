/*
 * Turns a TrueType font into a one-byte-per-texel glyph atlas with the metrics and kerning that
 * layout needs. Init() either restores an atlas saved earlier or opens the face, places the
 * fallback box and bakes the common characters; GlyphFor() adds others on demand. New glyphs are
 * measured, then packed, then rasterised, since packing decides where their pixels go. The
 * character maps and kerning keys hold indices into glyphs_, where index 0 is the fallback box.
 * After a restore, the picture and the font file are read only when something needs them.
 */
#include "engine/ui/Font.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include <fstream>
#include <nlohmann/json.hpp>

#include "FontStb.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/render/Image.hpp"

namespace engine {
namespace {

constexpr int kRowStep = 128;  // the atlas grows in bands of this many rows
constexpr int kGap = 1;        // empty texels between glyphs, so linear filtering never bleeds

// Baked up front: what scores, counters and labels need, so a first frame does not re-pack.
constexpr char32_t kCommonRanges[][2] = {
    {0x0020, 0x007E},  // ASCII
    {0x00A0, 0x00FF},  // Latin-1 (incl. ×)
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
    {0x2030, 0x2030}, {0x2032, 0x2033}, {0x2039, 0x203A},
    {0x20AC, 0x20AC},  // euro
    {0x2122, 0x2122},  // trade mark
    {0x2190, 0x2193},  // arrows
    {0x2605, 0x2606},  // stars
    {0x2660, 0x2667},  // card suits (hearts, diamonds)
    {0x2713, 0x2716},  // check and cross marks
    {0xFFFD, 0xFFFD},  // what bad UTF-8 decodes to
};

// The range left out holds the UTF-16 surrogates, which are halves of pairs and not characters by
// themselves.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// The result is written into saved atlases through BakeKey(), so changing this function makes
// every one of them fail to match.
uint64_t Fnv1a64(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Bumped whenever the baked file's layout or what Init bakes up front changes.
constexpr int kBakedVersion = 2;

// The left index fills the high half, so PairKey(2, 5) is 0x0000000200000005 and sorting groups
// pairs by left glyph. The cast to 32 bits keeps the right index from spilling into the left half.
uint64_t PairKey(int left, int right) { return static_cast<uint64_t>(left) << 32 | static_cast<uint32_t>(right); }

// A PNG's size from its header (the first chunk), without decoding it.
bool PngSize(const std::string& path, int& width, int& height) {
  // Just enough for the 8-byte signature, the chunk's length and type, and then the width at byte
  // 16 and the height at byte 20.
  unsigned char h[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  // PNG stores numbers with the high byte first: 00 00 02 00 reads as 512.
  auto be32 = [&](int at) { return static_cast<uint32_t>(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  // The limit also keeps both values well inside the range of int for the casts below.
  if (be32(16) > 65536 || be32(20) > 65536) return false;
  width = static_cast<int>(be32(16));
  height = static_cast<int>(be32(20));
  return true;
}

}  // namespace

// -1 means the character has not been resolved yet, which differs from 0, the index of the
// fallback box.
Font::Font() { std::fill(std::begin(asciiGlyph_), std::end(asciiGlyph_), -1); }
Font::~Font() = default;

// Gives Init no atlas stem, so the glyphs are always baked from the bytes passed in.
std::unique_ptr<Font> Font::LoadFromBytes(std::vector<uint8_t> bytes, const FontSettings& settings,
                                          const std::string& name) {
  std::unique_ptr<Font> font(new Font);
  if (!font->Init(std::move(bytes), settings, name)) return nullptr;
  return font;
}

std::unique_ptr<Font> Font::LoadFromFile(const std::string& path, const FontSettings& settings) {
  std::string contents;
  if (!ReadWholeFile(path, contents)) {
    Debug::LogError("Font: cannot read \"" + path + "\"; check that the build copied the fonts into the assets");
    return nullptr;
  }
  std::vector<uint8_t> bytes(contents.begin(), contents.end());
  // Frees the first copy of the file before Init, so it is not held through the baking.
  contents = {};
  std::unique_ptr<Font> font(new Font);
  // The path doubles as the font's name, and ReopenFace() reads the file again by that name.
  if (!font->Init(std::move(bytes), settings, path, BakedAtlasStem(path))) return nullptr;
  return font;
}

std::vector<char32_t> Font::CommonCodepoints() {
  std::vector<char32_t> out;
  for (const auto& range : kCommonRanges)
    for (char32_t c = range[0]; c <= range[1]; ++c) out.push_back(c);
  return out;
}

std::string Font::BakedAtlasStem(const std::string& path) {
  const size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
  // A dot counts only after the last slash: "ui/a.ttf" gives "ui/a.atlas", while "ui.v2/a" has no
  // extension and gives "ui.v2/a.atlas".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + ".atlas";
}

// Names everything the baked result depends on; RestoreBaked() accepts a file only if its key is
// identical. The settings are those Init has clamped, and the width is the requested one, so an
// atlas that Repack() had to widen still matches.
std::string Font::BakeKey() const {
  char key[160];
  std::snprintf(key, sizeof key, "v%d %016llx %g %d %d %d %d %d", kBakedVersion, static_cast<unsigned long long>(fontHash_),
                settings_.basePixelSize, settings_.padding, static_cast<int>(settings_.mode), settings_.atlasWidth,
                settings_.maxAtlasSize, settings_.bakeCommonGlyphs ? 1 : 0);
  return key;
}

bool Font::SaveBakedAtlas(const std::string& stem) const {
  // Kerning needs the face and the picture needs the pixels, and after a restore neither may be
  // loaded yet.
  if (!ReopenFace()) return false;
  ReadPixels();
  nlohmann::json glyphs = nlohmann::json::array(), map = nlohmann::json::array(), kerning = nlohmann::json::array();
  for (const FontGlyph& g : glyphs_)
    glyphs.push_back({g.codepoint, g.glyphIndex, g.advance, g.xOffset, g.yOffset, g.width, g.height, g.atlasX, g.atlasY,
                      g.fallback});
  for (const auto& [c, g] : glyphByCodepoint_) map.push_back({c, g});
  // The map is unordered, so without sorting the entries would come out in whatever order its
  // buckets give.
  std::sort(map.begin(), map.end());  // the same bytes from every build
  // Every pair of baked glyphs that kerns, as glyph table indices and font units, flat: what
  // laying out needs once the font file is no longer held.
  for (size_t l = 0; l < glyphs_.size(); ++l) {
    if (glyphs_[l].fallback) continue;
    for (size_t r = 0; r < glyphs_.size(); ++r) {
      if (glyphs_[r].fallback) continue;
      const int units = fontstb::KernAdvance(*face_, glyphs_[l].glyphIndex, glyphs_[r].glyphIndex);
      if (units == 0) continue;
      kerning.push_back(l);
      kerning.push_back(r);
      kerning.push_back(units);
    }
  }
  const nlohmann::json j = {{"key", BakeKey()},      {"atlasWidth", atlasWidth_}, {"atlasHeight", atlasHeight_},
                            {"scale", bakeScale_},   {"ascent", ascent_},         {"descent", descent_},
                            {"lineGap", lineGap_},   {"glyphs", glyphs},          {"codepoints", map},
                            {"kerning", kerning}};
  Image picture(atlasWidth_, atlasHeight_);
  // Each value is written as an opaque grey, and ReadPixels() takes back only the first of the
  // four channels.
  for (size_t i = 0; i < atlas_.size(); ++i)
    for (int c = 0; c < 4; ++c) picture.pixels[i * 4 + c] = c < 3 ? atlas_[i] : 255;
  std::ofstream out(stem + ".json", std::ios::trunc);
  out << j.dump();
  return out.good() && picture.SavePngCompact(stem + ".png");
}

// Returns false if the files are absent, stale or inconsistent, and Init then bakes from the
// bytes. The glyph table and maps are replaced only once everything has been checked; the four
// metrics may already be partly set on a failure, but OpenFace() sets them again.
bool Font::RestoreBaked(const std::string& stem) {
  std::string text;
  if (!ReadWholeFile(stem + ".json", text)) return false;
  // Exceptions are off for this call, so broken text yields a discarded value, which is_object()
  // turns down.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || j.value("key", "") != BakeKey()) return false;
  const int width = j.value("atlasWidth", 0), height = j.value("atlasHeight", 0);
  int pictureWidth = 0, pictureHeight = 0;
  // The header is enough here because the pixels are decoded much later, in ReadPixels().
  if (!PngSize(stem + ".png", pictureWidth, pictureHeight) || pictureWidth != width || pictureHeight != height)
    return false;
  std::vector<FontGlyph> glyphs;
  try {
    for (const auto& g : j.at("glyphs")) {
      FontGlyph f;
      f.codepoint = g.at(0).get<char32_t>();
      f.glyphIndex = g.at(1).get<int>();
      f.advance = g.at(2).get<float>();
      f.xOffset = g.at(3).get<float>();
      f.yOffset = g.at(4).get<float>();
      f.width = g.at(5).get<int>();
      f.height = g.at(6).get<int>();
      f.atlasX = g.at(7).get<int>();
      f.atlasY = g.at(8).get<int>();
      f.fallback = g.at(9).get<bool>();
      // Later copies use these rectangles as offsets into the atlas without testing them again, so
      // one that sticks out must be refused here.
      if (f.width < 0 || f.height < 0 || f.atlasX < 0 || f.atlasY < 0 || f.atlasX + f.width > width ||
          f.atlasY + f.height > height)
        return false;
      glyphs.push_back(f);
    }
    // fallbackGlyph_ is set to 0 below, so the first entry has to be the box.
    if (glyphs.empty() || !glyphs[0].fallback) return false;
    std::unordered_map<char32_t, int> byCodepoint;
    for (const auto& m : j.at("codepoints")) {
      const int g = m.at(1).get<int>();
      // GlyphFor() returns these numbers as they are and Kerning() indexes glyphs_ with them
      // unchecked.
      if (g < 0 || static_cast<size_t>(g) >= glyphs.size()) return false;
      byCodepoint[m.at(0).get<char32_t>()] = g;
    }
    const nlohmann::json& pairs = j.at("kerning");
    // The list is flat, three numbers to a pair: left index, right index, font units.
    if (!pairs.is_array() || pairs.size() % 3 != 0) return false;
    std::vector<std::pair<uint64_t, int>> kerning;
    for (size_t i = 0; i < pairs.size(); i += 3) {
      const int l = pairs[i].get<int>(), r = pairs[i + 1].get<int>();
      if (l < 0 || r < 0 || static_cast<size_t>(l) >= glyphs.size() || static_cast<size_t>(r) >= glyphs.size()) return false;
      kerning.emplace_back(PairKey(l, r), pairs[i + 2].get<int>());
    }
    // Kerning() does a binary search, so the order is made sure of here rather than taken from the
    // file.
    std::sort(kerning.begin(), kerning.end());
    bakeScale_ = j.at("scale").get<float>();
    ascent_ = j.at("ascent").get<float>();
    descent_ = j.at("descent").get<float>();
    lineGap_ = j.at("lineGap").get<float>();
    glyphByCodepoint_ = std::move(byCodepoint);
    bakedKerning_ = std::move(kerning);
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  glyphs_ = std::move(glyphs);
  fallbackGlyph_ = 0;
  std::fill(std::begin(asciiGlyph_), std::end(asciiGlyph_), -1);
  for (const auto& [c, g] : glyphByCodepoint_)
    if (c < 128) asciiGlyph_[c] = g;
  atlasWidth_ = width;
  atlasHeight_ = height;
  // The pixels are read when first asked: a run that draws nothing (headless) never holds them.
  unreadPicture_ = stem + ".png";
  // Where the packer left its skyline is not kept: the first glyph baked later re-packs.
  packer_.reset();
  ++atlasVersion_;
  fromBakedAtlas_ = true;
  return true;
}

bool Font::Init(std::vector<uint8_t> bytes, const FontSettings& settings, const std::string& name,
                const std::string& bakedStem) {
  name_ = name;
  settings_ = settings;
  settings_.basePixelSize = std::max(settings_.basePixelSize, 4.0f);
  // At least 1, because RasteriseFallbackBox() divides by the padding.
  settings_.padding = std::clamp(settings_.padding, 1, 64);
  // Raised before the width is clamped, since std::clamp needs its upper bound to be no lower than
  // its lower one: a maximum of 32 becomes 64, and the width is then clamped between 64 and 64.
  settings_.maxAtlasSize = std::max(settings_.maxAtlasSize, 64);
  settings_.atlasWidth = std::clamp(settings_.atlasWidth, 64, settings_.maxAtlasSize);
  // Has to come before OpenFace(), which takes the bytes away.
  fontHash_ = Fnv1a64(bytes);
  // NaN marks a pair not looked up yet; 0 would not do, as it is the usual answer for pairs that
  // do not kern.
  asciiKerning_.assign(128 * 128, std::nanf(""));
  // Restored, the atlas table has all play needs: the bytes go when this returns.
  if (!bakedStem.empty() && RestoreBaked(bakedStem)) return true;
  if (!OpenFace(std::move(bytes))) return false;
  atlasWidth_ = settings_.atlasWidth;
  packer_ = fontstb::MakePacker(atlasWidth_, settings_.maxAtlasSize);
  // Any height of at least 1 gives the first band of rows, so the atlas has storage before the
  // first glyph is placed.
  GrowHeightTo(1);

  // The box first: it must always have a place, whatever else fills the atlas.
  FontGlyph box;
  box.codepoint = kFallbackKey;
  box.fallback = true;
  MeasureGlyph(box);
  glyphs_.push_back(box);
  fallbackGlyph_ = 0;
  glyphByCodepoint_[kFallbackKey] = 0;
  std::vector<int> added{0};
  // The current width is tried first; Repack() then tries wider ones, which a large pixel size or
  // padding may need even for the box alone.
  if (!PackIntoCurrent(added) && !Repack(added)) {
    Debug::LogError("Font \"" + name + "\": the atlas cannot hold even one glyph; raise maxAtlasSize");
    return false;
  }
  // A full atlas here does not fail the font: the characters left out show as boxes.
  if (settings_.bakeCommonGlyphs) BakeCommonGlyphs();
  return true;
}

bool Font::OpenFace(std::vector<uint8_t> bytes) {
  face_ = fontstb::OpenFace(std::move(bytes));
  if (!face_) {
    Debug::LogError("Font \"" + name_ + "\": not a TrueType font; texts using it will not show");
    return false;
  }
  // Converts font units to atlas pixels at basePixelSize. The metrics, glyph boxes and kerning all
  // go through this one factor, so they stay in the same unit.
  bakeScale_ = fontstb::ScaleForEm(*face_, settings_.basePixelSize);
  int ascent = 0, descent = 0, lineGap = 0;
  fontstb::VerticalMetrics(*face_, ascent, descent, lineGap);
  ascent_ = static_cast<float>(ascent) * bakeScale_;
  descent_ = static_cast<float>(descent) * bakeScale_;
  lineGap_ = static_cast<float>(lineGap) * bakeScale_;
  return true;
}

// Loads the face when a restored font first needs it, then keeps it. A failure is remembered too,
// so the file is read and the warning logged at most once.
bool Font::ReopenFace() const {
  if (face_) return true;
  if (reopenFailed_) return false;
  std::string contents;
  const bool read = ReadWholeFile(name_, contents);
  std::vector<uint8_t> bytes(contents.begin(), contents.end());
  contents = {};
  // The atlas's glyph numbers belong to the file it was made from, and to no other.
  if (read && Fnv1a64(bytes) == fontHash_) face_ = fontstb::OpenFace(std::move(bytes));
  if (face_) return true;
  reopenFailed_ = true;
  Debug::LogWarning("Font \"" + name_ + "\": the font file cannot be read again or is not the one its atlas was made " +
                    "from; characters outside the atlas show as boxes");
  return false;
}

void Font::ReadPixels() const {
  if (unreadPicture_.empty()) return;
  const std::string path = std::move(unreadPicture_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly; the empty path is
  // what marks the pixels as read, and it also stops a failed load from being repeated.
  unreadPicture_.clear();
  const size_t n = static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_);
  Image picture;
  if (Image::LoadPng(path, picture) && picture.width == atlasWidth_ && picture.height == atlasHeight_) {
    atlas_.resize(n);
    for (size_t i = 0; i < n; ++i) atlas_[i] = picture.pixels[i * 4];
    return;
  }
  // Gone or spoilt since the font started: the same pixels again from the font file.
  Debug::LogWarning("Font \"" + name_ + "\": its atlas picture " + path + " cannot be read; its glyphs are drawn again");
  // If the font file is gone as well, the atlas stays blank but has the size that the glyph
  // rectangles expect.
  atlas_.assign(n, 0);
  if (!ReopenFace()) return;
  std::vector<int> all;
  for (size_t i = 0; i < glyphs_.size(); ++i) all.push_back(static_cast<int>(i));
  // Lazily filled state of a font that is always made with new, never const itself.
  const_cast<Font*>(this)->RasteriseAll(all);
}

const std::vector<uint8_t>& Font::AtlasPixels() const {
  ReadPixels();
  return atlas_;
}

void Font::BakeCommonGlyphs() {
  std::vector<char32_t> wanted;
  for (char32_t c : CommonCodepoints())
    if (!glyphByCodepoint_.count(c)) wanted.push_back(c);
  BakeGlyphs(wanted);
}

// May bake the character, which can move every glyph in the atlas. Indices handed out earlier stay
// valid, but atlas positions copied from glyphs_ may not.
int Font::GlyphFor(char32_t codepoint) {
  if (codepoint < 128 && asciiGlyph_[codepoint] >= 0) return asciiGlyph_[codepoint];
  if (!IsScalarValue(codepoint)) return fallbackGlyph_;
  auto it = glyphByCodepoint_.find(codepoint);
  if (it != glyphByCodepoint_.end()) return it->second;
  BakeGlyphs({codepoint});
  it = glyphByCodepoint_.find(codepoint);
  // BakeGlyphs() maps a character it could not provide to the box, so the next request for it is
  // answered by the table without trying again.
  return it != glyphByCodepoint_.end() ? it->second : fallbackGlyph_;
}

bool Font::HasCodepoint(char32_t codepoint) const {
  if (!IsScalarValue(codepoint)) return false;
  // Without an open face the table answers for the characters it knows, and the file is read only
  // for the others. With the face open the font itself is asked, so a character that merely found
  // no room in the atlas still counts as present.
  if (!face_) {
    const auto it = glyphByCodepoint_.find(codepoint);
    if (it != glyphByCodepoint_.end()) return it->second != fallbackGlyph_;
    if (!ReopenFace()) return false;
  }
  return fontstb::FindGlyph(*face_, codepoint) != 0;
}

bool Font::IsBaked(char32_t codepoint) const {
  auto it = glyphByCodepoint_.find(codepoint);
  // A character mapped to the box was tried and not found or not placed, so it is not baked; only
  // the box's own key may point there.
  return it != glyphByCodepoint_.end() && (it->second != fallbackGlyph_ || codepoint == kFallbackKey);
}

// Takes indices into glyphs_, not the font's own glyph numbers, and does not check them. The
// result is in atlas pixels at basePixelSize.
float Font::Kerning(int leftGlyph, int rightGlyph) const {
  const FontGlyph& left = glyphs_[static_cast<size_t>(leftGlyph)];
  const FontGlyph& right = glyphs_[static_cast<size_t>(rightGlyph)];
  if (left.fallback || right.fallback) return 0.0f;
  // The font's pair tables are searched per pair; the pairs of ASCII text are cached.
  float* cached = nullptr;
  if (left.codepoint < 128 && right.codepoint < 128) {
    // One row of 128 per left character: "A" (65) before "V" (86) is entry 65 * 128 + 86 = 8406.
    cached = &asciiKerning_[left.codepoint * 128 + right.codepoint];
    if (!std::isnan(*cached)) return *cached;
  }
  int units = 0;
  if (face_) {
    units = fontstb::KernAdvance(*face_, left.glyphIndex, right.glyphIndex);
  } else {
    // Without the file every glyph is a restored one, and its pairs are in the table.
    const uint64_t key = PairKey(leftGlyph, rightGlyph);
    // INT_MIN sorts before any other units, so the search stops at the first entry with this key
    // whatever its value.
    const auto it = std::lower_bound(bakedKerning_.begin(), bakedKerning_.end(), std::make_pair(key, INT_MIN));
    if (it != bakedKerning_.end() && it->first == key) units = it->second;
  }
  const float kern = static_cast<float>(units) * bakeScale_;
  if (cached) *cached = kern;
  return kern;
}

// Fills in the advance, offset and size in atlas pixels, with the padding included in the size;
// the atlas position is set later by the packing. Offsets are from the pen position on the
// baseline, with y growing downwards.
void Font::MeasureGlyph(FontGlyph& glyph) const {
  const int pad = settings_.padding;
  const float em = settings_.basePixelSize;
  if (glyph.fallback) {
    // As wide as an ideograph, so a line of missing CJK keeps its length.
    glyph.advance = em;
    // Rounded outwards so the box is never cut. With em = 48 and pad = 6 the edges are 5, 43, -39
    // and 4, which gives offsets of -1 and -45 and a size of 50 by 55.
    const int left = static_cast<int>(std::floor(0.12f * em));
    const int right = static_cast<int>(std::ceil(0.88f * em));
    const int top = static_cast<int>(std::floor(-0.80f * em));
    const int bottom = static_cast<int>(std::ceil(0.08f * em));
    glyph.xOffset = static_cast<float>(left - pad);
    glyph.yOffset = static_cast<float>(top - pad);
    glyph.width = right - left + 2 * pad;
    glyph.height = bottom - top + 2 * pad;
    return;
  }
  glyph.advance = static_cast<float>(fontstb::AdvanceWidth(*face_, glyph.glyphIndex)) * bakeScale_;
  int x0, y0, x1, y1;
  fontstb::GlyphBox(*face_, glyph.glyphIndex, bakeScale_, x0, y0, x1, y1);
  // Characters without ink, such as the space, keep their advance but get width 0, which packing
  // and rasterising take as the sign to skip them.
  if (x1 <= x0 || y1 <= y0) {
    glyph.width = glyph.height = 0;
    glyph.xOffset = glyph.yOffset = 0.0f;
    return;
  }
  // Same box and padding stb_truetype uses for its distance fields, so both modes agree.
  glyph.xOffset = static_cast<float>(x0 - pad);
  glyph.yOffset = static_cast<float>(y0 - pad);
  glyph.width = x1 - x0 + 2 * pad;
  glyph.height = y1 - y0 + 2 * pad;
}

// Adds the batch as a whole: if its glyphs do not all fit, none is kept and the result is false. A
// character the font lacks is mapped to the box and does not count as a failure.
bool Font::BakeGlyphs(const std::vector<char32_t>& codepoints) {
  const size_t firstNew = glyphs_.size();
  std::vector<int> added;
  auto mapTo = [this](char32_t c, int glyph) {
    glyphByCodepoint_[c] = glyph;
    if (c < 128) asciiGlyph_[c] = glyph;
  };
  for (char32_t c : codepoints) {
    if (glyphByCodepoint_.count(c)) continue;
    // Glyph 0 is the font's own "missing" glyph, so 0 also serves for invalid code points and for
    // a face that cannot be opened.
    const int index = IsScalarValue(c) && ReopenFace() ? fontstb::FindGlyph(*face_, c) : 0;
    if (index == 0) {
      mapTo(c, fallbackGlyph_);
      continue;
    }
    FontGlyph glyph;
    glyph.codepoint = c;
    glyph.glyphIndex = index;
    MeasureGlyph(glyph);
    added.push_back(static_cast<int>(glyphs_.size()));
    glyphs_.push_back(glyph);
    glyphByCodepoint_[c] = added.back();  // also stops a code point listed twice being added twice
  }
  if (added.empty()) return true;
  ReadPixels();  // packing keeps the pixels already there
  if (PackIntoCurrent(added) || Repack(added)) {
    for (int g : added) mapTo(glyphs_[static_cast<size_t>(g)].codepoint, g);
    return true;
  }
  if (!warnedFull_) {
    Debug::LogWarning("Font \"" + name_ + "\": glyph atlas is full at " + std::to_string(atlasWidth_) + "x" +
                      std::to_string(atlasHeight_) + "; new characters show as boxes (raise maxAtlasSize)");
    warnedFull_ = true;
  }
  // The code points are read from the new entries, so this must run before the resize drops them.
  for (int g : added) mapTo(glyphs_[static_cast<size_t>(g)].codepoint, fallbackGlyph_);
  // The new glyphs were appended, so cutting back to the old size removes exactly those and leaves
  // earlier indices valid.
  glyphs_.resize(firstNew);
  return false;
}

// Adds glyphs in the free space without moving those already placed. False leaves positions and
// pixels as they were, and the callers then turn to Repack().
bool Font::PackIntoCurrent(const std::vector<int>& newGlyphs) {
  std::vector<fontstb::PackRect> rects;
  std::vector<int> owners;
  for (int g : newGlyphs) {
    const FontGlyph& glyph = glyphs_[static_cast<size_t>(g)];
    // Glyphs without ink need no room; a batch made only of them succeeds without a new atlas
    // version.
    if (glyph.width == 0) continue;
    fontstb::PackRect r;
    // The gap is added to the requested space only, and the glyph's own size stays as measured.
    r.w = glyph.width + kGap;
    r.h = glyph.height + kGap;
    rects.push_back(r);
    owners.push_back(g);
  }
  if (rects.empty()) return true;
  // A restored font has no packer, so its first new glyph with ink goes to Repack().
  if (!packer_ || !fontstb::Pack(*packer_, rects)) return false;
  int used = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    FontGlyph& glyph = glyphs_[static_cast<size_t>(owners[i])];
    glyph.atlasX = rects[i].x;
    glyph.atlasY = rects[i].y;
    used = std::max(used, rects[i].y + rects[i].h);
  }
  // The rows must exist before RasteriseAll() writes into them.
  GrowHeightTo(used);
  RasteriseAll(owners);
  // Raised even though older glyphs stay in place, because a taller atlas changes texture
  // coordinates that are relative to its height.
  ++atlasVersion_;
  return true;
}

bool Font::Repack(const std::vector<int>& newGlyphs) {
  // Everything at once, tallest first, packs tighter than the batches did; then wider.
  std::vector<int> all;
  // The new glyphs are already in glyphs_, so this list holds both old and new ones.
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].width > 0) all.push_back(static_cast<int>(i));
  std::vector<bool> isNew(glyphs_.size(), false);
  for (int g : newGlyphs) isNew[static_cast<size_t>(g)] = true;

  // Starts at the present width, then doubles: 512 with a maximum of 2048 tries 512, 1024 and
  // 2048, while a maximum of 1500 stops after 1024.
  for (int width = atlasWidth_; width <= settings_.maxAtlasSize; width *= 2) {
    auto packer = fontstb::MakePacker(width, settings_.maxAtlasSize);
    std::vector<fontstb::PackRect> rects(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      rects[i].w = glyphs_[static_cast<size_t>(all[i])].width + kGap;
      rects[i].h = glyphs_[static_cast<size_t>(all[i])].height + kGap;
    }
    // Nothing in the font has changed up to here, so a width that fails needs no undoing, and
    // neither does the final false.
    if (!fontstb::Pack(*packer, rects)) continue;

    int used = 0;
    for (const auto& r : rects) used = std::max(used, r.y + r.h);
    const std::vector<uint8_t> old = std::move(atlas_);
    const int oldWidth = atlasWidth_;
    atlasWidth_ = width;
    // GrowHeightTo() does nothing when the atlas is already tall enough, so the height is set to
    // zero to make it allocate rows at the new width.
    atlasHeight_ = 0;
    atlas_.clear();
    GrowHeightTo(used);
    // Glyphs already baked keep their pixels; only the new ones are rasterised.
    for (size_t i = 0; i < all.size(); ++i) {
      FontGlyph& glyph = glyphs_[static_cast<size_t>(all[i])];
      // The old place is saved before it is overwritten, because the copy below reads from there
      // using the old atlas's row length.
      const int oldX = glyph.atlasX, oldY = glyph.atlasY;
      glyph.atlasX = rects[i].x;
      glyph.atlasY = rects[i].y;
      if (isNew[static_cast<size_t>(all[i])]) continue;
      for (int row = 0; row < glyph.height; ++row)
        std::memcpy(&atlas_[static_cast<size_t>(glyph.atlasY + row) * atlasWidth_ + glyph.atlasX],
                    &old[static_cast<size_t>(oldY + row) * oldWidth + oldX], static_cast<size_t>(glyph.width));
    }
    RasteriseAll(newGlyphs);
    // Kept so that later batches carry on from this layout in PackIntoCurrent().
    packer_ = std::move(packer);
    ++atlasVersion_;
    return true;
  }
  return false;
}

void Font::GrowHeightTo(int usedHeight) {
  // Rounds up to whole bands: 128 rows used stay 128, 129 become 256 and 300 become 384.
  int height = std::max(kRowStep, (usedHeight + kRowStep - 1) / kRowStep * kRowStep);
  height = std::min(height, settings_.maxAtlasSize);
  if (height <= atlasHeight_) return;
  // Rows are stored top first, so growing appends blank rows and moves nothing.
  atlas_.resize(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(height), 0);
  atlasHeight_ = height;
}

void Font::RasteriseAll(const std::vector<int>& glyphIndices) {
  // Distance fields cost about a millisecond a glyph, so a batch is shared among threads; each
  // glyph writes only its own rect, and stb reads the font without changing it.
  std::vector<int> todo;
  for (int g : glyphIndices)
    if (glyphs_[static_cast<size_t>(g)].width > 0) todo.push_back(g);
  // Each fetch hands out a different index, so no glyph is drawn twice and quick workers simply
  // take more.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) Rasterise(glyphs_[static_cast<size_t>(todo[i])]);
  };
  // hardware_concurrency() may return 0, and without the lower bound the subtraction below would
  // wrap round to a huge count.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // One helper for every 8 glyphs, at most 7, with one core left to the calling thread: 20 glyphs
  // on 8 cores get min(7, 7, 2) = 2 helpers. Fewer than 8 glyphs, or coverage mode, use none.
  const size_t helpers =
      settings_.mode == FontAtlasMode::Sdf ? std::min<size_t>({cores - 1, 7, todo.size() / 8}) : 0;
  std::vector<std::thread> threads;
  try {
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No threads on this platform: the calling thread does it all.
  }
  work();
  // Waits for every helper that did start, even if a later one could not, so no thread is still
  // writing when the atlas is next used or resized.
  for (std::thread& t : threads) t.join();
}

void Font::Rasterise(const FontGlyph& glyph) {
  if (glyph.fallback) {
    RasteriseFallbackBox(glyph);
    return;
  }
  // Top-left texel of the glyph's rectangle, padding included.
  uint8_t* origin = &atlas_[static_cast<size_t>(glyph.atlasY) * atlasWidth_ + glyph.atlasX];
  const int pad = settings_.padding;
  if (settings_.mode == FontAtlasMode::Coverage) {
    // Draws only the ink box, inset by the padding on each side, and leaves the border blank.
    fontstb::RenderCoverage(*face_, glyph.glyphIndex, bakeScale_, origin + pad * atlasWidth_ + pad,
                            glyph.width - 2 * pad, glyph.height - 2 * pad, atlasWidth_);
    return;
  }
  int w, h, xo, yo;
  const std::vector<uint8_t> sdf = fontstb::RenderSdf(*face_, glyph.glyphIndex, bakeScale_, pad, w, h, xo, yo);
  // Guard against any disagreement with the measured box: never write outside the glyph's rect.
  const int rows = std::min(h, glyph.height), cols = std::min(w, glyph.width);
  // The rows are copied one by one because the field is w wide while the atlas has rows of
  // atlasWidth_.
  for (int row = 0; row < rows; ++row)
    std::memcpy(origin + static_cast<size_t>(row) * atlasWidth_, &sdf[static_cast<size_t>(row) * w],
                static_cast<size_t>(cols));
}

void Font::RasteriseFallbackBox(const FontGlyph& glyph) {
  // A hollow rectangle drawn from its exact distance function, in either atlas mode.
  const float em = settings_.basePixelSize;
  const float pad = static_cast<float>(settings_.padding);
  // The outline scales with the font but never gets thinner than 1.5 texels: 3.36 at 48 pixels.
  const float stroke = std::max(1.5f, 0.07f * em);
  // Box edges in glyph-local pixels (origin at the quad's top-left).
  const float left = 0.12f * em - glyph.xOffset, right = 0.88f * em - glyph.xOffset;
  const float top = -0.80f * em - glyph.yOffset, bottom = 0.08f * em - glyph.yOffset;
  // The centre and half-sizes, which is the form the distance function takes. The unrounded edges
  // are used, so the box stays exact although its rectangle was rounded outwards.
  const float cx = 0.5f * (left + right), cy = 0.5f * (top + bottom);
  const float hx = 0.5f * (right - left), hy = 0.5f * (bottom - top);
  // Signed distance to a box centred on the origin, negative inside. A point 3 right of and 4
  // below a corner gives 5; the centre of a box with half-sizes 10 and 20 gives -10.
  auto boxDistance = [](float px, float py, float bx, float by) {
    const float qx = std::fabs(px) - bx, qy = std::fabs(py) - by;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
  };
  for (int y = 0; y < glyph.height; ++y) {
    uint8_t* row = &atlas_[static_cast<size_t>(glyph.atlasY + y) * atlasWidth_ + glyph.atlasX];
    for (int x = 0; x < glyph.width; ++x) {
      // The half texel samples the middle of each texel instead of its corner.
      const float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
      const float outer = boxDistance(px, py, hx, hy);
      const float inner = boxDistance(px, py, hx - stroke, hy - stroke);
      // Cuts the smaller box out of the larger one: in the hole inner is negative, so its negation
      // is positive and counts as outside.
      const float d = std::max(outer, -inner);  // > 0 outside the ring
      float value;
      // In a distance field the edge is 128 and the value falls to 0 at pad texels outside. In
      // coverage mode the edge blends over one texel, from full at d = -0.5 to empty at d = 0.5.
      if (settings_.mode == FontAtlasMode::Sdf)
        value = 128.0f - d * (128.0f / pad);
      else
        value = (0.5f - d) * 255.0f;
      row[x] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
  }
}

}  // namespace engine
