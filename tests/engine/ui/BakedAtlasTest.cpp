// The glyph atlas the build bakes beside each UI font: the game picks it up only when it was
// made from the same font bytes with the same settings, it holds exactly what a bake at start
// would, and glyphs baked later still find room without spoiling those already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

#include "FontTestSupport.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class BakedAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skid_atlas_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(ReadWholeFile(fonttest::AssetPath("Fonts/DejaVuSans.ttf"), ttf));
    font = (dir / "Face.ttf").string();
    std::ofstream(font, std::ios::binary) << ttf;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<Font> Bake(const FontSettings& settings = {}) {
    return Font::LoadFromBytes(std::vector<uint8_t>(ttf.begin(), ttf.end()), settings, font);
  }
  fs::path dir;
  std::string ttf, font;
};

TEST_F(BakedAtlas, ReloadGivesWhatTheBakeHeld) {
  auto baked = Bake();
  ASSERT_TRUE(baked);
  EXPECT_FALSE(baked->FromBakedAtlas());
  EXPECT_EQ(Font::BakedAtlasStem(font), (dir / "Face.atlas").string());
  ASSERT_TRUE(baked->SaveBakedAtlas(Font::BakedAtlasStem(font)));

  auto loaded = Font::LoadFromFile(font);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->FromBakedAtlas());
  EXPECT_EQ(loaded->AtlasWidth(), baked->AtlasWidth());
  EXPECT_EQ(loaded->AtlasHeight(), baked->AtlasHeight());
  EXPECT_TRUE(loaded->AtlasPixels() == baked->AtlasPixels());
  ASSERT_EQ(loaded->Glyphs().size(), baked->Glyphs().size());
  for (char32_t c : {U'A', U'g', U' ', U'×', U'€', U'★', U'\uFFFD', U'\u9519'}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    const FontGlyph& a = baked->Glyph(baked->GlyphFor(c));
    const FontGlyph& b = loaded->Glyph(loaded->GlyphFor(c));
    EXPECT_EQ(a.codepoint, b.codepoint);
    EXPECT_EQ(a.glyphIndex, b.glyphIndex);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.xOffset, b.xOffset);
    EXPECT_EQ(a.yOffset, b.yOffset);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.atlasX, b.atlasX);
    EXPECT_EQ(a.atlasY, b.atlasY);
    EXPECT_EQ(a.fallback, b.fallback);
  }
  EXPECT_EQ(loaded->Kerning(loaded->GlyphFor(U'A'), loaded->GlyphFor(U'V')),
            baked->Kerning(baked->GlyphFor(U'A'), baked->GlyphFor(U'V')));
  EXPECT_EQ(loaded->Ascent(), baked->Ascent());
}

TEST_F(BakedAtlas, GlyphsBakedAfterLoadingKeepTheOthersIntact) {
  ASSERT_TRUE(Bake()->SaveBakedAtlas(Font::BakedAtlasStem(font)));
  auto loaded = Font::LoadFromFile(font);
  ASSERT_TRUE(loaded && loaded->FromBakedAtlas());
  const char32_t known = U'Q', fresh = U'Ж';  // Cyrillic is not baked up front
  ASSERT_FALSE(loaded->IsBaked(fresh));
  const std::vector<uint8_t> before = fonttest::GlyphTexels(*loaded, loaded->Glyph(loaded->GlyphFor(known)));
  const uint64_t version = loaded->AtlasVersion();
  const int g = loaded->GlyphFor(fresh);
  EXPECT_TRUE(loaded->IsBaked(fresh));
  EXPECT_FALSE(loaded->Glyph(g).fallback);
  EXPECT_NE(loaded->AtlasVersion(), version);
  EXPECT_TRUE(fonttest::GlyphTexels(*loaded, loaded->Glyph(loaded->GlyphFor(known))) == before);
  // The same glyph baked from scratch has the same pixels.
  auto fromScratch = Bake();
  EXPECT_TRUE(fonttest::GlyphTexels(*loaded, loaded->Glyph(g)) == fonttest::GlyphTexels(*fromScratch, fromScratch->Glyph(fromScratch->GlyphFor(fresh))));
}

TEST_F(BakedAtlas, AnAtlasThatDoesNotMatchIsIgnored) {
  const std::string stem = Font::BakedAtlasStem(font);
  FontSettings wider;
  wider.padding = 6;
  struct Case {
    const char* what;
    std::function<void()> spoil;
    FontSettings settings;
  };
  const Case cases[] = {
      {"other settings", [] {}, wider},
      {"the font changed", [&] { std::ofstream(font, std::ios::binary | std::ios::app) << '\0'; }, {}},
      {"broken table", [&] { std::ofstream(stem + ".json", std::ios::trunc) << "{\"key\":"; }, {}},
      {"no picture", [&] { fs::remove(stem + ".png"); }, {}},
      {"picture of another size", [&] { fs::copy_file(dir / "small.png", stem + ".png", fs::copy_options::overwrite_existing); }, {}},
  };
  {
    // A picture of the wrong size, from a bake at a narrower start width.
    FontSettings narrow;
    narrow.atlasWidth = 512;
    ASSERT_TRUE(Bake(narrow)->SaveBakedAtlas((dir / "small").string()));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(font, std::ios::binary | std::ios::trunc) << ttf;
    ASSERT_TRUE(Bake()->SaveBakedAtlas(stem));
    c.spoil();
    auto loaded = Font::LoadFromFile(font, c.settings);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->FromBakedAtlas());
    EXPECT_TRUE(loaded->IsBaked(U'A'));
    const std::vector<uint8_t> ink = fonttest::GlyphTexels(*loaded, loaded->Glyph(loaded->GlyphFor(U'A')));
    EXPECT_GT(*std::max_element(ink.begin(), ink.end()), 128) << "no ink inside the outline";
  }
}

TEST(BuiltAtlas, BothUIFacesStartFromTheBuildsAtlas) {
  const std::string old = Resources::Root();
  Resources::SetRoot(fonttest::AssetPath(""));
  ui::UIFont::Reset();
  for (bool bold : {false, true}) {
    Font* f = ui::UIFont::Get(bold);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->FromBakedAtlas()) << ui::UIFont::ResourcePath(bold) << ": the build's atlas is stale or missing";
  }
  ui::UIFont::Reset();
  Resources::SetRoot(old);
}

}  // namespace
}  // namespace engine
