#pragma once
// Fonts for the UI tests. The build's assets hold the UI fonts cut down to the game's characters;
// tests of the font machinery load the whole font the build cuts them from, since they ask for
// characters beyond the game's (Cyrillic, say).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.hpp"

namespace fonttest {

inline std::string AssetPath(const std::string& relative) {
  const char* env = std::getenv("SKID_ASSETS");
  return std::string(env && *env ? env : SKID_TEST_ASSET_DIR) + "/" + relative;
}

inline std::string OutputPath(const std::string& file) { return std::string(SKID_TEST_OUTPUT_DIR) + "/" + file; }

inline std::string WholeFontPath(const std::string& file) { return std::string(SKID_TEST_FONT_SOURCE_DIR) + "/" + file; }

inline std::unique_ptr<engine::Font> LoadDejaVu(const engine::FontSettings& settings = {},
                                                const char* file = "DejaVuSans.ttf") {
  return engine::Font::LoadFromFile(WholeFontPath(file), settings);
}

// Texels of one glyph's rect, row by row.
inline std::vector<uint8_t> GlyphTexels(const engine::Font& font, const engine::FontGlyph& g) {
  std::vector<uint8_t> out;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      out.push_back(font.AtlasPixels()[static_cast<size_t>(g.atlasY + y) * font.AtlasWidth() + g.atlasX + x]);
  return out;
}

// One default font for tests that only lay out: baking takes a while.
inline engine::Font* SharedDejaVu() {
  static std::unique_ptr<engine::Font> font = LoadDejaVu();
  return font.get();
}

}  // namespace fonttest
