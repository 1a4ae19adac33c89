// fontgen: the UI fonts as the game ships them. First two lists of code points, one "U+XXXX" a
// line, each rewritten only when it changes (so the fonts are cut again only then): what the atlas
// bakes, i.e. any shipped text can show (what a font bakes up front: ASCII, Latin-1, punctuation,
// the game's symbols; and every character of every string in the built assets' JSON); and what
// the cut-down font keeps: those and the European scripts, for texts from outside (a downloaded
// list of games, names), which the game bakes from the font file when they first show:
//   fontgen glyphs <assets dir> <atlas list> <font list>
// Then, once the subsetter has cut each UI font down to the font list, its glyph atlas: baked
// with the game's own settings, holding every character of the atlas list the font has, written
// beside the font:
//   fontgen atlases <assets dir> <atlas list> <stamp file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayoutUtf8.hpp"

namespace fs = std::filesystem;

namespace {

void CollectStrings(const nlohmann::json& j, std::set<char32_t>& out) {
  if (j.is_string()) {
    for (char32_t c : engine::Utf8Decode(j.get_ref<const std::string&>()))
      if (c >= 0x20 && c != 0x7F) out.insert(c);
  } else if (j.is_structured()) {
    for (const auto& v : j) CollectStrings(v, out);
  }
}

// Beyond the atlas: Latin Extended-A and -B, Greek, Cyrillic, the rest of the punctuation block
// and the currency signs.
constexpr char32_t kOutsideTextRanges[][2] = {
    {0x0100, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x04FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}};

bool WriteList(const std::set<char32_t>& codepoints, const std::string& file) {
  std::string list;
  char line[16];
  for (char32_t c : codepoints) {
    std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
    list += line;
  }
  if (engine::WriteFileIfChanged(file, list)) return true;
  std::fprintf(stderr, "fontgen: cannot write %s\n", file.c_str());
  return false;
}

int Glyphs(const fs::path& root, const std::string& atlasList, const std::string& fontList) {
  std::set<char32_t> codepoints;
  for (char32_t c : engine::Font::CommonCodepoints()) codepoints.insert(c);
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    if (fs::relative(e.path(), root).begin()->string() == "Fonts") continue;  // the atlases' own tables
    std::string text;
    if (!engine::ReadWholeFile(e.path().string(), text)) {
      std::fprintf(stderr, "fontgen: cannot read %s\n", e.path().c_str());
      return 1;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
      std::fprintf(stderr, "fontgen: %s is not JSON\n", e.path().c_str());
      return 1;
    }
    CollectStrings(j, codepoints);
    ++files;
  }
  std::set<char32_t> kept = codepoints;
  for (const auto& range : kOutsideTextRanges)
    for (char32_t c = range[0]; c <= range[1]; ++c) kept.insert(c);
  if (!WriteList(codepoints, atlasList) || !WriteList(kept, fontList)) return 1;
  std::printf("fontgen: %zu code points for the atlases (what fonts bake up front and %d JSON files), %zu for the fonts\n",
              codepoints.size(), files, kept.size());
  return 0;
}

bool ReadList(const std::string& listFile, std::vector<char32_t>& out) {
  std::ifstream in(listFile);
  std::string item;
  while (in >> item) {
    if (item.rfind("U+", 0) != 0) return false;
    out.push_back(static_cast<char32_t>(std::stoul(item.substr(2), nullptr, 16)));
  }
  return in.eof();
}

int Atlases(const fs::path& root, const std::string& listFile, const std::string& stampFile) {
  std::vector<char32_t> codepoints;
  if (!ReadList(listFile, codepoints)) {
    std::fprintf(stderr, "fontgen: cannot read the code point list %s\n", listFile.c_str());
    return 1;
  }
  std::ostringstream stamp;
  for (bool bold : {false, true}) {
    const std::string path = (root / engine::ui::UIFont::ResourcePath(bold)).string() + ".ttf";
    std::string bytes;
    if (!engine::ReadWholeFile(path, bytes)) {
      std::fprintf(stderr, "fontgen: cannot read the font %s\n", path.c_str());
      return 1;
    }
    // As the game would bake it at start, plus every listed character: the atlas then answers
    // every text the assets hold without the font file.
    auto font = engine::Font::LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, path);
    if (font)
      for (char32_t c : codepoints) font->GlyphFor(c);
    const std::string stem = engine::Font::BakedAtlasStem(path);
    if (!font || !font->SaveBakedAtlas(stem)) {
      std::fprintf(stderr, "fontgen: cannot bake the atlas %s\n", stem.c_str());
      return 1;
    }
    const std::string rel = fs::relative(stem, root).string();
    stamp << rel << ".json\n" << rel << ".png\n";
  }
  std::ofstream out(stampFile, std::ios::trunc);
  out << stamp.str();
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "glyphs" && argc == 5) return Glyphs(argv[2], argv[3], argv[4]);
  if (what == "atlases" && argc == 5) return Atlases(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: fontgen glyphs <assets dir> <atlas list> <font list>\n"
               "       fontgen atlases <assets dir> <atlas list> <stamp file>\n");
  return 2;
}
