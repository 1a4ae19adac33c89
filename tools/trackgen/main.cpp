// trackgen: writes the track pieces, number digits, pick-ups, the generator's scene prefab and
// the track materials into the build's asset folder.
//   trackgen <asset dir> <stamp file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Pieces.hpp"

namespace fs = std::filesystem;

namespace {

// Leaves a file alone when its content is already right, so nothing downstream rebuilds.
bool WriteIfChanged(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::stringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out) return false;
  }
  fs::rename(tmp, file, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: trackgen <asset dir> <stamp file>\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::string stamp;
  int written = 0;
  for (const auto& [path, prefab] : trackgen::AllPrefabs()) {
    const fs::path file = root / "Prefab" / (path + ".prefab.json");
    if (!WriteIfChanged(file, prefab.dump(1) + "\n")) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", file.c_str());
      return 1;
    }
    stamp += "Prefab/" + path + "\n";
    ++written;
  }
  for (const auto& [name, material] : trackgen::AllMaterials()) {
    const fs::path file = root / "Materials" / (name + ".json");
    if (!WriteIfChanged(file, material.dump(1) + "\n")) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", file.c_str());
      return 1;
    }
    stamp += "Materials/" + name + "\n";
    ++written;
  }
  if (!WriteIfChanged(argv[2], stamp)) return 1;
  std::printf("trackgen: %d assets in %s\n", written, root.c_str());
  return 0;
}
