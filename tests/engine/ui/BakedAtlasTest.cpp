// The glyph atlas the build bakes beside each UI font: the game picks it up only when it was
// made from the same font bytes with the same settings, it holds exactly what a bake at start
// would (kerning included, so the font file can be let go), and glyphs baked later still find
// room without spoiling those already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "FontTestSupport.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class BakedAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skid_atlas_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(ReadWholeFile(fonttest::WholeFontPath("DejaVuSans.ttf"), ttf));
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
  // Kerning comes from the table, without the font file, and equals the font's for every pair of
  // baked glyphs.
  EXPECT_FALSE(loaded->HoldsFontFile());
  EXPECT_LT(loaded->Kerning(loaded->GlyphFor(U'A'), loaded->GlyphFor(U'V')), 0.0f);
  int differ = 0;
  for (size_t l = 0; l < loaded->Glyphs().size(); ++l)
    for (size_t r = 0; r < loaded->Glyphs().size(); ++r)
      differ += loaded->Kerning(static_cast<int>(l), static_cast<int>(r)) != baked->Kerning(static_cast<int>(l), static_cast<int>(r));
  EXPECT_EQ(differ, 0);
  EXPECT_FALSE(loaded->HoldsFontFile());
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
  EXPECT_EQ(loaded->Ascent(), baked->Ascent());
  EXPECT_EQ(loaded->Descent(), baked->Descent());
  EXPECT_EQ(loaded->LineGap(), baked->LineGap());
}

TEST_F(BakedAtlas, GlyphsBakedAfterLoadingKeepTheOthersIntact) {
  ASSERT_TRUE(Bake()->SaveBakedAtlas(Font::BakedAtlasStem(font)));
  auto loaded = Font::LoadFromFile(font);
  ASSERT_TRUE(loaded && loaded->FromBakedAtlas());
  const char32_t known = U'Q', fresh = U'Ж';  // Cyrillic is not baked up front
  ASSERT_FALSE(loaded->IsBaked(fresh));
  EXPECT_FALSE(loaded->HoldsFontFile());
  const std::vector<uint8_t> before = fonttest::GlyphTexels(*loaded, loaded->Glyph(loaded->GlyphFor(known)));
  const uint64_t version = loaded->AtlasVersion();
  const int g = loaded->GlyphFor(fresh);
  EXPECT_TRUE(loaded->HoldsFontFile()) << "the font file is read again for what the atlas lacks";
  EXPECT_TRUE(loaded->IsBaked(fresh));
  EXPECT_FALSE(loaded->Glyph(g).fallback);
  EXPECT_NE(loaded->AtlasVersion(), version);
  EXPECT_TRUE(fonttest::GlyphTexels(*loaded, loaded->Glyph(loaded->GlyphFor(known))) == before);
  // The same glyph baked from scratch has the same pixels.
  auto fromScratch = Bake();
  const int s = fromScratch->GlyphFor(fresh);
  EXPECT_TRUE(fonttest::GlyphTexels(*loaded, loaded->Glyph(g)) == fonttest::GlyphTexels(*fromScratch, fromScratch->Glyph(s)));
  // A later glyph kerns as it does there, beside the glyphs that came from the table.
  const int w = loaded->GlyphFor(U'Ŵ'), sw = fromScratch->GlyphFor(U'Ŵ');
  for (char32_t c : {U'A', U'B', U'o', U'.', U'Ж'}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_EQ(loaded->Kerning(w, loaded->GlyphFor(c)), fromScratch->Kerning(sw, fromScratch->GlyphFor(c)));
    EXPECT_EQ(loaded->Kerning(loaded->GlyphFor(c), w), fromScratch->Kerning(fromScratch->GlyphFor(c), sw));
  }
  EXPECT_LT(loaded->Kerning(loaded->GlyphFor(U'A'), w), 0.0f);
}

TEST_F(BakedAtlas, AFontFileChangedOrGoneSinceLoadingGivesBoxesNotWrongGlyphs) {
  std::string bold;
  ASSERT_TRUE(ReadWholeFile(fonttest::WholeFontPath("DejaVuSans-Bold.ttf"), bold));
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"replaced by another font", [&] { std::ofstream(font, std::ios::binary | std::ios::trunc) << bold; }},
      {"removed", [&] { fs::remove(font); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(font, std::ios::binary | std::ios::trunc) << ttf;
    ASSERT_TRUE(Bake()->SaveBakedAtlas(Font::BakedAtlasStem(font)));
    auto loaded = Font::LoadFromFile(font);
    ASSERT_TRUE(loaded && loaded->FromBakedAtlas());
    c.spoil();
    LogCapture log;
    EXPECT_TRUE(loaded->Glyph(loaded->GlyphFor(U'Ж')).fallback);
    EXPECT_TRUE(loaded->Glyph(loaded->GlyphFor(U'Д')).fallback);
    EXPECT_FALSE(loaded->HasCodepoint(U'Я'));
    EXPECT_EQ(log.Count("characters outside the atlas show as boxes"), 1);
    EXPECT_FALSE(loaded->HoldsFontFile());
    EXPECT_FALSE(loaded->Glyph(loaded->GlyphFor(U'A')).fallback) << "the atlas still serves what it holds";
  }
}

// The picture is read only when the pixels are first wanted; one gone or spoilt by then is drawn
// again from the font, to the same pixels.
TEST_F(BakedAtlas, APictureSpoiltAfterStartingIsDrawnAgain) {
  auto baked = Bake();
  const std::string stem = Font::BakedAtlasStem(font);
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"removed", [&] { fs::remove(stem + ".png"); }},
      {"cut short", [&] { fs::resize_file(stem + ".png", fs::file_size(stem + ".png") / 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(baked->SaveBakedAtlas(stem));
    auto loaded = Font::LoadFromFile(font);
    ASSERT_TRUE(loaded && loaded->FromBakedAtlas());
    c.spoil();
    LogCapture log;
    EXPECT_TRUE(loaded->AtlasPixels() == baked->AtlasPixels());
    EXPECT_EQ(log.Count("cannot be read; its glyphs are drawn again"), 1);
  }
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
      {"a kerning pair names a glyph the table lacks",
       [&] {
         std::string text;
         ReadWholeFile(stem + ".json", text);
         nlohmann::json j = nlohmann::json::parse(text);
         j["kerning"][0] = j["glyphs"].size();
         std::ofstream(stem + ".json", std::ios::trunc) << j.dump();
       },
       {}},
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

// Every "text" the shipped scenes and prefabs hold.
void CollectTexts(const nlohmann::json& j, const std::string& key, std::vector<std::string>& out) {
  if (j.is_string() && key == "text") out.push_back(j.get<std::string>());
  else if (j.is_object())
    for (const auto& [k, v] : j.items()) CollectTexts(v, k, out);
  else if (j.is_array())
    for (const auto& v : j) CollectTexts(v, key, out);
}

class BuiltAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    old = Resources::Root();
    Resources::SetRoot(fonttest::AssetPath(""));
    ui::UIFont::Reset();
  }
  void TearDown() override {
    ui::UIFont::Reset();
    Resources::SetRoot(old);
  }
  std::string old;
};

TEST_F(BuiltAtlas, BothUIFacesStartFromTheBuildsAtlasAndShowEveryTextWithoutTheFontFile) {
  std::vector<std::string> texts{"0123456789 +×", "Player Ünal — 12,345"};  // scores, names
  for (const auto& e : fs::recursive_directory_iterator(fonttest::AssetPath(""))) {
    std::string json;
    if (e.path().extension() != ".json" || !ReadWholeFile(e.path().string(), json)) continue;
    CollectTexts(nlohmann::json::parse(json, nullptr, false), "", texts);
  }
  ASSERT_NE(std::find(texts.begin(), texts.end(), "DONE ✓"), texts.end()) << "the walk found the shipped texts";
  for (bool bold : {false, true}) {
    SCOPED_TRACE(ui::UIFont::ResourcePath(bold));
    Font* f = ui::UIFont::Get(bold);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->FromBakedAtlas()) << "the build's atlas is stale or missing";
    TextLayoutResult laid;
    for (const std::string& t : texts) {
      TextLayout::Layout(*f, t, {}, laid);
      for (const TextGlyphQuad& q : laid.quads) EXPECT_FALSE(q.fallback) << t;
    }
    EXPECT_FALSE(f->HoldsFontFile()) << "a shipped text has a character the build's atlas lacks";
  }
}

// The build's cut-down fonts draw, space and kern every character of their atlases exactly as the
// whole fonts they were cut from; a character they keep beyond the atlas (for texts from outside)
// is drawn from the file as the whole font draws it.
TEST_F(BuiltAtlas, TheCutDownFontsMatchTheWholeOnes) {
  for (bool bold : {false, true}) {
    SCOPED_TRACE(ui::UIFont::ResourcePath(bold));
    Font* built = ui::UIFont::Get(bold);
    ASSERT_TRUE(built && built->FromBakedAtlas());
    auto whole = fonttest::LoadDejaVu({}, bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    ASSERT_TRUE(whole);
    EXPECT_EQ(built->Ascent(), whole->Ascent());
    EXPECT_EQ(built->Descent(), whole->Descent());
    EXPECT_EQ(built->LineGap(), whole->LineGap());
    std::vector<std::pair<int, int>> same;  // (built, whole) glyph indices of each character
    for (size_t i = 0; i < built->Glyphs().size(); ++i) {
      const FontGlyph a = built->Glyph(static_cast<int>(i));
      if (a.fallback) continue;
      SCOPED_TRACE(static_cast<uint32_t>(a.codepoint));
      const int w = whole->GlyphFor(a.codepoint);
      const FontGlyph& b = whole->Glyph(w);
      ASSERT_FALSE(b.fallback);
      EXPECT_EQ(a.advance, b.advance);
      EXPECT_EQ(a.xOffset, b.xOffset);
      EXPECT_EQ(a.yOffset, b.yOffset);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      EXPECT_TRUE(fonttest::GlyphTexels(*built, a) == fonttest::GlyphTexels(*whole, b));
      same.emplace_back(static_cast<int>(i), w);
    }
    ASSERT_GT(same.size(), 200u);
    int kerned = 0, differ = 0;
    for (const auto& [l, wl] : same)
      for (const auto& [r, wr] : same) {
        const float k = whole->Kerning(wl, wr);
        kerned += k != 0.0f;
        differ += built->Kerning(l, r) != k;
      }
    EXPECT_GT(kerned, 500);
    EXPECT_EQ(differ, 0);
    ASSERT_FALSE(built->IsBaked(U'Ж'));
    const FontGlyph zhe = built->Glyph(built->GlyphFor(U'Ж'));
    EXPECT_TRUE(built->HoldsFontFile());
    const FontGlyph& wholeZhe = whole->Glyph(whole->GlyphFor(U'Ж'));
    ASSERT_FALSE(zhe.fallback);
    EXPECT_EQ(zhe.advance, wholeZhe.advance);
    EXPECT_TRUE(fonttest::GlyphTexels(*built, zhe) == fonttest::GlyphTexels(*whole, wholeZhe));
    // Characters of the whole font outside the cut show as the box, not as some other glyph.
    EXPECT_TRUE(whole->HasCodepoint(U'Ա'));  // Armenian
    EXPECT_TRUE(built->Glyph(built->GlyphFor(U'Ա')).fallback);
  }
}

}  // namespace
}  // namespace engine
