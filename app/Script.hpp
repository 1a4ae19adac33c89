#pragma once
// A play script: timed commands that drive the game from outside (docs/scripting.md). Parsing is
// separate from running so a bad script is refused before the game starts.
#include <optional>
#include <string>
#include <vector>

namespace skid {

enum class ScriptOp {
  Dump,         // dump FILE
  TapPath,      // tap PATH
  TapPoint,     // tap X Y
  Down,         // down X Y
  Up,           // up
  Drag,         // drag X0 Y0 X1 Y1 SECONDS
  Key,          // key NAME
  Shot,         // shot FILE
  PrefsSet,     // prefs set KEY VALUE
  PrefsDelete,  // prefs delete KEY
  Minimize,     // minimize SECONDS (wall time; windowed runs)
  WaitVisible,  // wait until visible PATH timeout SECONDS
  WaitHidden,   // wait until hidden PATH timeout SECONDS
  Quit,         // quit
};

struct ScriptCommand {
  int line = 0;
  // When it runs: `at T` is T seconds of game clock from start; `after T` is T seconds after the
  // command before it ran; neither is "as soon as the command before it ran".
  enum class When { Asap, At, After } when = When::Asap;
  double time = 0.0;
  ScriptOp op = ScriptOp::Quit;
  std::string text;            // FILE, PATH, key name, preference key
  std::string value;           // preference value
  std::vector<double> numbers; // coordinates, seconds
};

struct Script {
  std::string file;     // as given
  std::string folder;   // relative FILE names are taken from here
  std::vector<ScriptCommand> commands;
};

// Parses script text. On a fault returns nullopt and `error` is one line naming the line number.
std::optional<Script> ParseScript(const std::string& text, std::string& error);
// Reads and parses a script file; an unreadable file is an error too.
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace skid
