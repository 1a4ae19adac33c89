// The play-script reader: any text is a script or one line naming the faulty line, and a script
// that was read, written out again word by word, reads back as the same commands.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCommon.hpp"
#include "Script.hpp"

namespace {

// Seventeen significant digits bring any finite double back exactly, which Same needs because it
// compares with ==; 0.1 is written as 0.10000000000000001.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Words never hold a double quote (the reader takes quotes as word marks), so quoting every
// word keeps blanks and #.
std::string Quoted(const std::string& w) { return "\"" + w + "\""; }

// Gives the command without its time prefix or line end, which Text adds.
std::string Verb(const skid::ScriptCommand& c) {
  using skid::ScriptOp;
  std::string s;
  // Writes as many numbers as the command holds, so forms of different length keep theirs.
  auto numbers = [&] {
    for (double v : c.numbers) s += " " + Number(v);
  };
  switch (c.op) {
    case ScriptOp::Dump: return "dump " + Quoted(c.text);
    case ScriptOp::Shot: return "shot " + Quoted(c.text);
    case ScriptOp::TapPath: return "tap " + Quoted(c.text);
    case ScriptOp::TapPoint: s = "tap"; numbers(); return s;
    case ScriptOp::Down: s = "down"; numbers(); return s;
    case ScriptOp::Up: return "up";
    case ScriptOp::Drag: s = "drag"; numbers(); return s;
    case ScriptOp::Key: return "key " + c.text;
    case ScriptOp::PrefsSet: return "prefs set " + Quoted(c.text) + " " + Quoted(c.value);
    case ScriptOp::PrefsDelete: return "prefs delete " + Quoted(c.text);
    case ScriptOp::Minimize: s = "minimize"; numbers(); return s;
    // at(0) throws when the list is empty, so this relies on the reader storing a timeout for each
    // wait command.
    case ScriptOp::WaitVisible: return "wait until visible " + Quoted(c.text) + " timeout " + Number(c.numbers.at(0));
    case ScriptOp::WaitHidden: return "wait until hidden " + Quoted(c.text) + " timeout " + Number(c.numbers.at(0));
    case ScriptOp::Quit: return "quit";
  }
  return "?";
}

// One command goes on each line: a quit with When::At and time 1.5 becomes "at 1.5 quit". A
// command that is neither At nor After gets no prefix, and its time is not written.
std::string Text(const skid::Script& script) {
  std::string out;
  for (const auto& c : script.commands) {
    if (c.when == skid::ScriptCommand::When::At) out += "at " + Number(c.time) + " ";
    if (c.when == skid::ScriptCommand::When::After) out += "after " + Number(c.time) + " ";
    out += Verb(c) + "\n";
  }
  return out;
}

bool Same(const skid::ScriptCommand& a, const skid::ScriptCommand& b) {
  return a.when == b.when && a.time == b.time && a.op == b.op && a.text == b.text && a.value == b.value &&
         a.numbers == b.numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = skid::ParseScript(text, error);
  if (!script) {
    fuzz::Check(error.rfind("line ", 0) == 0, "a refusal that names no line: " + error);
    fuzz::Check(error.find('\n') == std::string::npos, "a refusal of more than one line");
    return 0;
  }
  // Only At commands move lastAt: at 1, after 5, at 2 passes, while at 3, at 2 does not. As
  // lastLine starts at 0 and must grow, lines count from 1 and hold one command at most.
  double lastAt = 0.0;
  int lastLine = 0;
  for (const auto& c : script->commands) {
    fuzz::Check(c.line > lastLine, "commands out of line order");
    lastLine = c.line;
    fuzz::Check(std::isfinite(c.time) && c.time >= 0, "a time that is not a finite count of seconds");
    if (c.when == skid::ScriptCommand::When::At) {
      fuzz::Check(c.time >= lastAt, "an at time earlier than the one before");
      lastAt = c.time;
    }
    for (double v : c.numbers) fuzz::Check(std::isfinite(v), "a number that is not finite");
  }
  const std::string again = Text(*script);
  auto second = skid::ParseScript(again, error);
  // Check does not return on failure, so `second` can be dereferenced from here on.
  fuzz::Check(second.has_value(), "a script written back is refused: " + error + "\n" + again);
  // Equal lengths must be settled before the loop indexes both lists.
  fuzz::Check(second->commands.size() == script->commands.size(), "a script written back has another length");
  for (size_t i = 0; i < script->commands.size(); ++i)
    fuzz::Check(Same(script->commands[i], second->commands[i]), "command " + std::to_string(i) + " reads back differently");
  return 0;
}
