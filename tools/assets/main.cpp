// assetcopy: copies the hand-written assets (data files, scenes, prefabs, materials) into the
// build's asset folder, JSON written compact (the committed files stay readable), everything else
// as it is. A file already holding what it would get is left alone, so nothing downstream rebuilds.
//   assetcopy <source assets dir> <built assets dir>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "../common/CompactJson.hpp"
#include "engine/core/Files.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetcopy <source assets dir> <built assets dir>\n");
    return 2;
  }
  const fs::path from = argv[1], to = argv[2];
  std::error_code ec;
  int failures = 0;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path rel = fs::relative(it->path(), from);
    std::string bytes;
    if (!engine::ReadWholeFile(it->path().string(), bytes)) {
      std::fprintf(stderr, "assetcopy: cannot read %s\n", it->path().c_str());
      ++failures;
      continue;
    }
    if (it->path().extension() == ".json") {
      // Key order is kept: a reader may care. A file that does not parse goes as it is, for the
      // game to report as it always has.
      const nlohmann::ordered_json j = nlohmann::ordered_json::parse(bytes, nullptr, false);
      if (j.is_discarded()) std::fprintf(stderr, "assetcopy: %s is not JSON; copied as it is\n", rel.c_str());
      else bytes = tools::CompactJson(j);
    }
    if (!engine::WriteFileIfChanged((to / rel).string(), bytes)) {
      std::fprintf(stderr, "assetcopy: cannot write %s\n", (to / rel).c_str());
      ++failures;
    }
  }
  if (ec) {
    std::fprintf(stderr, "assetcopy: cannot list %s: %s\n", from.c_str(), ec.message().c_str());
    return 1;
  }
  return failures ? 1 : 0;
}
