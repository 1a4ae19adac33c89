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

// Writes `script` to <dir>/play.txt and runs `skidline <args> --script play.txt --data-dir <data>`,
// so several launches can share one install. `wrapper` goes before the executable (a window test
// runs in an X server of its own, so no other window takes focus).
inline ScriptRun RunScriptIn(const std::filesystem::path& dir, const std::filesystem::path& data,
                             const std::string& script, const std::string& args, const std::string& wrapper = "") {
  ScriptRun r;
  r.dir = dir;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "play.txt") << script;
  GameRun g = RunGame(args + " --script " + QuoteArg((dir / "play.txt").string()) + " --data-dir " +
                          QuoteArg(data.string()),
                      dir / "stderr.txt", wrapper.empty() ? "" : wrapper + " ");
  r.exitCode = g.exitCode;
  r.out = g.out;
  r.summary = g.summary;
  r.err = r.File("stderr.txt");
  return r;
}

// The same in a fresh folder with data/ in it; `args` defaults to a deterministic headless run.
inline ScriptRun RunScript(const std::string& name, const std::string& script,
                           const std::string& args = "--headless --seed 1", const std::string& wrapper = "") {
  const std::filesystem::path dir = FreshDir("script_" + name);
  return RunScriptIn(dir, dir / "data", script, args, wrapper);
}
