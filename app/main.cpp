// The game executable: parses the options, sets up the engine and runs the "Game" scene in a
// window, headless, or for a screenshot.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <vector>

#include "Script.hpp"
#include "Session.hpp"
#include "engine/core/FrameTimes.hpp"
#include "engine/platform/Options.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Blocks of 128 KB and more (decoded pictures, mip levels, sounds) go back to the system when
  // freed. glibc otherwise raises this limit after the first such free, later ones are cut from
  // the heap, and the holes they leave stay resident: in a window, about 6 MB after a few minutes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Fixing that limit also leaves the top of the heap cut back whenever 128 KB lie free there. The
  // software GL driver frees its frame's working blocks after every frame and takes them again in
  // the next, so each frame would hand them back and fault them in afresh (about 40 us of the
  // game thread per frame). Keep up to 2 MB free at the top.
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
  engine::FrameTimes::Get().StartupStep("main");  // what came before is loading the libraries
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
