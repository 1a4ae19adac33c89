// texgen: draws every generated texture the engine knows into <assets>/Textures/<name>.png, so
// the game reads pictures instead of drawing them at start or on first showing; then writes a
// stamp file listing what it wrote (the build's record that the set is complete).
//   texgen <assets dir> <stamp file>
// and checks, once every asset is in place, that each texture or sprite a scene, prefab or
// material names is there (a generated texture's file, or a picture), failing the build if not:
//   texgen check <assets dir> [--made <sprite name prefix>]...
// (--made: sprites the game draws itself, such as its combo digits).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "../common/ParallelFor.hpp"
#include "Png.hpp"
#include "engine/core/Files.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/ProceduralTextures.hpp"

namespace fs = std::filesystem;

namespace {

// Every texture path ("Textures/...") and sprite name in one JSON document, with where it was.
void Collect(const nlohmann::json& j, const std::string& key, std::set<std::string>& textures,
             std::set<std::string>& sprites) {
  if (j.is_string()) {
    const std::string& v = j.get_ref<const std::string&>();
    if (v.rfind("Textures/", 0) == 0) textures.insert(v.substr(9));
    else if (key == "sprite" && !v.empty()) sprites.insert(v);
  } else if (j.is_object()) {
    for (const auto& [k, v] : j.items()) Collect(v, k, textures, sprites);
  } else if (j.is_array()) {
    for (const auto& v : j) Collect(v, key, textures, sprites);
  }
}

int Check(const fs::path& root, const std::vector<std::string>& made) {
  int missing = 0, named = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string text;
    if (!engine::ReadWholeFile(e.path().string(), text)) continue;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) continue;  // not ours to judge here
    std::set<std::string> textures, sprites;
    Collect(j, "", textures, sprites);
    const std::string where = fs::relative(e.path(), root).string();
    for (const std::string& t : textures) {
      ++named;
      if (fs::exists(root / "Textures" / (t + ".png"))) continue;
      std::fprintf(stderr, "texgen check: %s names the texture \"Textures/%s\", which no step of the build makes\n",
                   where.c_str(), t.c_str());
      ++missing;
    }
    for (const std::string& s : sprites) {
      ++named;
      bool drawn = false;
      for (const std::string& prefix : made) drawn = drawn || s.rfind(prefix, 0) == 0;
      if (drawn || fs::exists(engine::GeneratedTexturePath(root.string(), s)) || fs::exists(root / (s + ".png"))) continue;
      std::fprintf(stderr, "texgen check: %s names the sprite \"%s\", which is neither a generated texture nor a picture\n",
                   where.c_str(), s.c_str());
      ++missing;
    }
  }
  if (missing > 0) return 1;
  std::printf("texgen check: the %d texture and sprite names in the assets are all there\n", named);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "check") {
    std::vector<std::string> made;
    for (int i = 3; i + 1 < argc; i += 2)
      if (std::string(argv[i]) == "--made") made.push_back(argv[i + 1]);
    return Check(argv[2], made);
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: texgen <assets dir> <stamp file>\n       texgen check <assets dir> [--made <prefix>]...\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path root = argv[1];
  const std::vector<std::string>& names = engine::ProceduralTextureNames();
  const int failures = tools::ParallelFor(names.size(), [&](size_t i) {
    const fs::path file = engine::GeneratedTexturePath(root.string(), names[i]);
    engine::Image image;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    // Through a temporary file and a rename, so an interrupted build leaves no half picture.
    if (engine::GenerateTexture(names[i], image) && texgen::WriteSmallestPng(image, tmp.string()) && (fs::rename(tmp, file, ec), !ec))
      return true;
    std::fprintf(stderr, "texgen: cannot write %s\n", file.c_str());
    return false;
  });
  if (failures > 0) return 1;

  std::ofstream stamp(argv[2], std::ios::trunc);
  for (const auto& n : names) stamp << fs::relative(engine::GeneratedTexturePath(root.string(), n), root).string() << "\n";
  if (!stamp) return 1;
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("texgen: %zu textures in %.2f s\n", names.size(), secs);
  return 0;
}
