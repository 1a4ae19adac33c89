#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  int frames = -1;            // stop after this many frames (-1: no limit)
  double seconds = -1.0;      // stop after this much game time (-1: no limit)
  std::string autoplay;       // "" off, "good" or "weak"
  std::string screenshot;     // PNG written after the last frame
  int width = 540, height = 960;
  std::string dataDir;        // empty: the platform's preference folder
  std::string assetsDir;      // empty: assets/ next to the executable
  std::optional<unsigned> seed;
  bool offline = false;
  bool verbose = false;       // every log line to stderr, not only warnings and errors
  bool help = false;
  // --set KEY=VALUE, in order (see Settings); --europe is --set isEurope=1.
  std::vector<std::pair<std::string, std::string>> settings;
  std::string script;         // play script run against the game (docs/scripting.md)
  bool dev = false;           // development keys live
};

// Parses argv; on a bad argument returns false and writes a one-line reason to `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* OptionsUsage();

}  // namespace engine
