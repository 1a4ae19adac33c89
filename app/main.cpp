// The game executable: parses the options, sets up the engine and runs the "Game" scene in a
// window, headless, or for a screenshot.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Script.hpp"
#include "Session.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/platform/ClassicNumbers.hpp"
#include "engine/platform/Options.hpp"

int main(int argc, char** argv) {
  engine::FrameTimes::Get().StartupStep("main");  // what came before is loading the libraries
  // Before any other thread starts: the window's may switch the process's locale for a moment
  // while this one reads the game's files.
  engine::UseClassicNumbersOnThisThread();
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::Options options;
  std::string error;
  if (!engine::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "skidline: %s\n%s", error.c_str(), engine::OptionsUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::OptionsUsage(), stdout);
    return 0;
  }
  // A script is read whole and checked before anything starts, so a typing error costs no run.
  std::optional<skid::Script> script;
  if (!options.script.empty()) {
    script = skid::LoadScript(options.script, error);
    if (!script) {
      std::fprintf(stderr, "skidline: %s\n", error.c_str());
      return 2;
    }
  }
  return skid::RunSession(options, argc > 0 ? argv[0] : "skidline", script);
}
