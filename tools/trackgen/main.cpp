// trackgen: writes the track pieces, number digits, pick-ups, the generator's scene prefab and
// the track materials into the build's asset folder.
//   trackgen <asset dir> <stamp file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../common/CompactJson.hpp"
#include "Pieces.hpp"
#include "engine/core/Files.hpp"

namespace fs = std::filesystem;

// Exit status is 2 for missing arguments, 1 as soon as a write fails, and 0 once everything has
// succeeded.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: trackgen <asset dir> <stamp file>\n");
    return 2;
  }
  const fs::path root = argv[1];
  // Collects one line per asset, without its extension. std::map iterates in key order, so the
  // same set of names gives the same text on every run.
  std::string stamp;
  int written = 0;
  for (const auto& [path, prefab] : trackgen::AllPrefabs()) {
    const fs::path file = root / "Prefab" / (path + ".prefab.json");
    if (!engine::WriteFileIfChanged(file.string(), tools::CompactJson(prefab))) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", file.c_str());
      return 1;
    }
    stamp += "Prefab/" + path + "\n";
    ++written;
  }
  for (const auto& [name, material] : trackgen::AllMaterials()) {
    const fs::path file = root / "Materials" / (name + ".json");
    if (!engine::WriteFileIfChanged(file.string(), tools::CompactJson(material))) {
      std::fprintf(stderr, "trackgen: cannot write %s\n", file.c_str());
      return 1;
    }
    stamp += "Materials/" + name + "\n";
    ++written;
  }
  // Goes last: a failed asset returns earlier, so the stamp never lists a set that was only partly
  // written.
  if (!engine::WriteFileIfChanged(argv[2], stamp)) return 1;
  // The count covers prefabs and materials but not the stamp.
  std::printf("trackgen: %d assets in %s\n", written, root.c_str());
  return 0;
}
