#pragma once
// Runs the game executable on a play script (docs/scripting.md) in a fresh folder and reads what
// it left there. The script's relative file names (dumps, shots) land in that folder.
//
//   ScriptRun r = RunScript("home", "at 0.5 dump home.json\n");
//   ASSERT_EQ(r.exitCode, 0) << r.err;
//   EXPECT_TRUE(r.Dump("home.json")["screens"]["StartPanel"]);
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.hpp"

struct ScriptRun {
  std::filesystem::path dir;  // the script, its dumps and shots; data/ is the game's data folder
  int exitCode = -1;
  std::string out;            // stdout (headless: the JSON summary line)
  std::string err;            // stderr: the log, script notes and refusals
  nlohmann::json summary;

  // A dump the script wrote, parsed; null when it is missing or not JSON.
  nlohmann::json Dump(const std::string& name) const {
    std::ifstream in(dir / name);
    if (!in) return nullptr;
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
  }
  std::string File(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Lines of stderr that contain `needle`.
  int ErrCount(const std::string& needle) const {
    int n = 0;
    for (size_t at = err.find(needle); at != std::string::npos; at = err.find(needle, at + needle.size())) ++n;
    return n;
  }
};

// Writes `script` to <fresh dir>/play.txt and runs `skidline <args> --script play.txt
// --data-dir <dir>/data`. `args` defaults to a deterministic headless run; `wrapper` goes before
// the executable (a window test runs in an X server of its own, so no other window takes focus).
inline ScriptRun RunScript(const std::string& name, const std::string& script,
                           const std::string& args = "--headless --seed 1", const std::string& wrapper = "") {
  ScriptRun r;
  r.dir = FreshDir("script_" + name);
  std::ofstream(r.dir / "play.txt") << script;
  GameRun g = RunGame(args + " --script " + QuoteArg((r.dir / "play.txt").string()) + " --data-dir " +
                          QuoteArg((r.dir / "data").string()),
                      r.dir / "stderr.txt", wrapper.empty() ? "" : wrapper + " ");
  r.exitCode = g.exitCode;
  r.out = g.out;
  r.summary = g.summary;
  r.err = r.File("stderr.txt");
  return r;
}
