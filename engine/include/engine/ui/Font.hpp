#pragma once
// A TrueType font with its glyph atlas: one single-channel bitmap holding every glyph baked so
// far. Glyphs are baked once at a base size and drawn scaled, so one atlas serves every text size
// on a 1080 x 1920 canvas. Code points the font lacks all share one box glyph, so text in another
// script still lays out with one visible box per character. A font started from the atlas baked
// at build time does not keep the font file in memory: the atlas table holds the metrics and the
// kerning of its glyphs, and the file is read again only for a code point the atlas lacks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace fontstb {  // stb's state, private to the ui module
struct Face;
struct Packer;
struct FaceDeleter {
  void operator()(Face* face) const;
};
struct PackerDeleter {
  void operator()(Packer* packer) const;
};
}  // namespace fontstb

enum class FontAtlasMode {
  // Signed distance field: inside > SdfEdgeValue(); stays sharp when magnified. Shade with
  // alpha = clamp((sample - SdfEdgeValue()) * SdfUnitsToBasePixels() * screenPixelsPerBasePixel + 0.5)
  // or a smoothstep over fwidth(sample).
  Sdf,
  // Plain anti-aliased coverage (alpha) at the base size; soft when magnified a lot.
  Coverage,
};

struct FontSettings {
  float basePixelSize = 64.0f;         // em size, in atlas pixels, that glyphs are baked at
  int padding = 8;                     // atlas pixels around each glyph; the SDF spread
  FontAtlasMode mode = FontAtlasMode::Sdf;
  int atlasWidth = 1024;               // starting width; doubles when a re-pack needs room
  int maxAtlasSize = 4096;             // neither side grows past this
  bool bakeCommonGlyphs = true;        // ASCII, Latin-1, punctuation and the game's symbols up front
};

// One glyph as baked. Metrics are in base pixels (FontSettings::basePixelSize), y down from the
// baseline, so a layout at size s multiplies them by s / basePixelSize.
struct FontGlyph {
  char32_t codepoint = 0;
  int glyphIndex = 0;      // in the font; 0 for the fallback box
  float advance = 0.0f;    // pen advance
  float xOffset = 0.0f;    // quad's left edge from the pen
  float yOffset = 0.0f;    // quad's top edge from the baseline (negative: above it)
  int width = 0;           // quad size in atlas pixels, padding included; 0 for blank glyphs
  int height = 0;
  int atlasX = 0;          // quad's top-left texel in the atlas
  int atlasY = 0;
  bool fallback = false;   // the font lacks this code point: drawn as the box
};

class Font {
 public:
  // The fallback box is stored under this key; it is not a Unicode scalar value.
  static constexpr char32_t kFallbackKey = 0xFFFFFFFFu;

  // nullptr (with a logged error naming the file) when the bytes are not a usable TrueType font.
  static std::unique_ptr<Font> LoadFromBytes(std::vector<uint8_t> bytes, const FontSettings& settings = {},
                                             const std::string& name = "font");
  // Uses the atlas baked at build time beside the font ("<name>.atlas.json" and ".png" for
  // "<name>.ttf", see SaveBakedAtlas) when it was made from these very font bytes with these
  // settings, and then lets the bytes go; otherwise bakes as LoadFromBytes does.
  static std::unique_ptr<Font> LoadFromFile(const std::string& path, const FontSettings& settings = {});
  // What a font bakes up front (bakeCommonGlyphs), in order.
  static std::vector<char32_t> CommonCodepoints();
  // Where the baked atlas of the font at `path` lives, without the ".json" / ".png" ending.
  static std::string BakedAtlasStem(const std::string& path);
  // Writes what is baked so far (glyph table, metrics, the kerning between baked glyphs and the
  // atlas picture), keyed by a hash of the font bytes and the settings, for LoadFromFile to pick up.
  bool SaveBakedAtlas(const std::string& stem) const;
  // True when the glyphs came from a baked atlas file rather than from rasterising.
  bool FromBakedAtlas() const { return fromBakedAtlas_; }
  // True while the font file's bytes are in memory: always for a font baked at run time; for one
  // restored from its baked atlas, only once a code point outside the atlas has been asked.
  bool HoldsFontFile() const { return face_ != nullptr; }
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  const FontSettings& Settings() const { return settings_; }

  // Index of the glyph for a code point in Glyphs(), baking it into the atlas first if needed
  // (which changes AtlasVersion()). Code points the font lacks map to the fallback box.
  int GlyphFor(char32_t codepoint);
  // Valid until the next GlyphFor that bakes something; keep indices, not references.
  const FontGlyph& Glyph(int index) const { return glyphs_[static_cast<size_t>(index)]; }
  const std::vector<FontGlyph>& Glyphs() const { return glyphs_; }
  bool HasCodepoint(char32_t codepoint) const;
  bool IsBaked(char32_t codepoint) const;
  // Kerning between two glyphs (indices into Glyphs()), base pixels; 0 when either is the box.
  float Kerning(int leftGlyph, int rightGlyph) const;

  // Vertical metrics, base pixels: ascent above the baseline (> 0), descent below it (< 0).
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }

  // The atlas: width x height bytes, row-major, top row first. The version changes whenever the
  // pixels, the size or any glyph's place change, so the renderer re-uploads and texts re-layout.
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& AtlasPixels() const;
  uint64_t AtlasVersion() const { return atlasVersion_; }
  FontAtlasMode Mode() const { return settings_.mode; }
  // The SDF byte at the outline, as a 0..1 sample.
  static constexpr float SdfEdgeValue() { return 128.0f / 255.0f; }
  // Base pixels of distance per 1.0 of sample value.
  float SdfUnitsToBasePixels() const { return 2.0f * static_cast<float>(settings_.padding) * 255.0f / 256.0f; }

 private:
  Font();
  bool Init(std::vector<uint8_t> bytes, const FontSettings& settings, const std::string& name,
            const std::string& bakedStem = "");
  bool OpenFace(std::vector<uint8_t> bytes);
  // Reads the font file again for a font restored without it; false (warned once) when it cannot
  // be read or is no longer the file the atlas was made from.
  bool ReopenFace() const;
  bool RestoreBaked(const std::string& stem);
  void ReadPixels() const;
  std::string BakeKey() const;
  void BakeCommonGlyphs();
  // Adds glyphs for these code points (already known to be missing); returns false when the
  // atlas is full, after which those code points use the box.
  bool BakeGlyphs(const std::vector<char32_t>& codepoints);
  bool PackIntoCurrent(const std::vector<int>& newGlyphs);
  bool Repack(const std::vector<int>& newGlyphs);
  void RasteriseAll(const std::vector<int>& glyphIndices);
  void Rasterise(const FontGlyph& glyph);
  void RasteriseFallbackBox(const FontGlyph& glyph);
  void MeasureGlyph(FontGlyph& glyph) const;
  void GrowHeightTo(int usedHeight);

  std::string name_;
  FontSettings settings_;
  // Null while a restored atlas serves every glyph asked (see HoldsFontFile).
  mutable std::unique_ptr<fontstb::Face, fontstb::FaceDeleter> face_;
  mutable bool reopenFailed_ = false;
  std::unique_ptr<fontstb::Packer, fontstb::PackerDeleter> packer_;
  float bakeScale_ = 1.0f;  // font units to base pixels
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;

  std::vector<FontGlyph> glyphs_;
  int asciiGlyph_[128];                          // -1: not baked yet
  std::unordered_map<char32_t, int> glyphByCodepoint_;
  int fallbackGlyph_ = -1;
  mutable std::vector<float> asciiKerning_;  // [left * 128 + right], base pixels; NaN: not looked up yet
  // Kerning of a restored atlas's glyphs without the file: (left << 32 | right) glyph table
  // indices, sorted, and font units; pairs not listed kern by 0.
  std::vector<std::pair<uint64_t, int>> bakedKerning_;
  bool warnedFull_ = false;
  bool fromBakedAtlas_ = false;
  uint64_t fontHash_ = 0;  // of the font file's bytes

  // A restored atlas's pixels stay in their picture until first asked (ReadPixels).
  mutable std::vector<uint8_t> atlas_;
  mutable std::string unreadPicture_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  uint64_t atlasVersion_ = 0;
};

}  // namespace engine
