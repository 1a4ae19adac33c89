// fontgen: the UI fonts as the game ships them. First the code points any shipped text can show:
// what a font bakes up front (ASCII, Latin-1, punctuation, the game's symbols) and every
// character of every string in the built assets' JSON, one "U+XXXX" a line; the file is rewritten
// only when the list changes, so the fonts are cut again only then:
//   fontgen glyphs <assets dir> <list file>
// Then, once the subsetter has cut each UI font down to that list, its glyph atlas: baked with the
// game's own settings, holding every listed character the font has, written beside the font:
//   fontgen atlases <assets dir> <list file> <stamp file>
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

int Glyphs(const fs::path& root, const std::string& listFile) {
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
  std::string list;
  char line[16];
  for (char32_t c : codepoints) {
    std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
    list += line;
  }
  if (!engine::WriteFileIfChanged(listFile, list)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", listFile.c_str());
    return 1;
  }
  std::printf("fontgen: %zu code points from what fonts bake up front and %d JSON files\n", codepoints.size(), files);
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
  if (what == "glyphs" && argc == 4) return Glyphs(argv[2], argv[3]);
  if (what == "atlases" && argc == 5) return Atlases(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: fontgen glyphs <assets dir> <list file>\n"
               "       fontgen atlases <assets dir> <list file> <stamp file>\n");
  return 2;
}
