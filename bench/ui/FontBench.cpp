// Glyph atlas bake and text layout costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Files.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/TextLayout.hpp"

namespace {

// The whole font, not the build's cut-down copy: the on-demand bake needs characters beyond the game's.
std::vector<uint8_t> FontBytes() {
  const std::string path = std::string(SKID_BENCH_FONT_SOURCE_DIR) + "/DejaVuSans.ttf";
  std::string contents;
  if (!engine::ReadWholeFile(path, contents)) std::abort();
  return std::vector<uint8_t>(contents.begin(), contents.end());
}

// Loading the font bakes the common set: ASCII, Latin-1, punctuation, the game's symbols.
void BM_FontBakeCommonGlyphs(benchmark::State& state) {
  const std::vector<uint8_t> bytes = FontBytes();
  engine::FontSettings settings;
  settings.mode = state.range(0) ? engine::FontAtlasMode::Sdf : engine::FontAtlasMode::Coverage;
  size_t glyphs = 0;
  for (auto _ : state) {
    auto font = engine::Font::LoadFromBytes(bytes, settings);
    glyphs = font->Glyphs().size();
    benchmark::DoNotOptimize(font->AtlasPixels().data());
    state.counters["atlas_h"] = font->AtlasHeight();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.SetLabel(state.range(0) ? "sdf 64px" : "coverage 64px");
}
BENCHMARK(BM_FontBakeCommonGlyphs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One glyph added on demand to a baked atlas (a character first seen in a text).
void BM_FontBakeOneGlyphOnDemand(benchmark::State& state) {
  const std::vector<uint8_t> bytes = FontBytes();
  engine::FontSettings settings;
  auto font = engine::Font::LoadFromBytes(bytes, settings);
  char32_t next = 0x0410;  // Cyrillic: not in the common set
  for (auto _ : state) {
    if (next > 0x04FF) {
      state.PauseTiming();
      font = engine::Font::LoadFromBytes(bytes, settings);
      next = 0x0410;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(font->GlyphFor(next++));
  }
}
BENCHMARK(BM_FontBakeOneGlyphOnDemand)->Unit(benchmark::kMicrosecond);

void BM_TextLayout40Chars(benchmark::State& state) {
  auto font = engine::Font::LoadFromBytes(FontBytes());
  const std::string text = "Hold to drift around the curve: 9999+ AV";  // 40 characters
  engine::TextLayoutSettings settings;
  settings.fontSize = 48;
  settings.width = 1000;
  settings.height = 400;
  settings.alignH = engine::TextAlignH::Center;
  settings.alignV = engine::TextAlignV::Middle;
  settings.wrap = state.range(0) != 0;
  settings.kerning = state.range(1) != 0;
  if (settings.wrap) settings.width = 500;
  engine::TextLayoutResult result;
  for (auto _ : state) {
    engine::TextLayout::Layout(*font, text, settings, result);
    benchmark::DoNotOptimize(result.quads.data());
  }
  state.counters["lines"] = static_cast<double>(result.lines.size());
  state.counters["quads"] = static_cast<double>(result.quads.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextLayout40Chars)->ArgNames({"wrap", "kern"})->Args({0, 1})->Args({1, 1})->Args({0, 0});

}  // namespace

BENCHMARK_MAIN();
