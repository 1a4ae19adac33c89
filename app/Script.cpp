/*
 * Turns play-script text into a list of commands, settling word counts, numbers and key names up
 * front so the runner can index them directly. LoadScript reads the file and hands its text to
 * ParseScript, which goes line by line: SplitWords cuts the words, a leading time is taken off,
 * and ParseCommand matches the rest against the verbs. The first fault ends the parse, and its
 * reason gains the line number and then the file path on the way up.
 */
#include "Script.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace skid {
namespace {

// Splits one line into words: blanks separate, "double quotes" keep blanks inside a word, and a
// # outside quotes starts a comment.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  std::string cur;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') quoted = false;
      else cur += c;
      continue;
    }
    if (c == '#') break;
    // A quote may open in the middle of a word and does not end it: ab"c d"e is the one word abc
    // de. Setting inWord here makes "" count as a word too, though an empty one.
    if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (quoted) {
    why = "a quote is not closed";
    return false;
  }
  if (inWord) words.push_back(cur);
  return true;
}

// Accepts a word only if all of it is a finite number: 1.5 passes, 1.5x leaves the x unread and
// fails. The classic locale keeps the decimal point whatever the system uses. fail() is asked
// before peek(), since peeking at a stream already at its end sets the fail bit.
bool ToNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

// KeyNamed in the runner must know each of these names; one added here alone would parse and then
// be injected as KeyCode::None.
const char* const kKeys[] = {"back", "space", "return", "y", "n", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

bool KnownKey(const std::string& k) {
  for (const char* name : kKeys)
    if (k == name) return true;
  return false;
}

// Fills `c` from the words after the time; `why` says what is wrong.
bool ParseCommand(const std::vector<std::string>& w, ScriptCommand& c, std::string& why) {
  const std::string& verb = w[0];
  const size_t n = w.size() - 1;
  auto numbers = [&](size_t from, size_t count, const char* what) {
    for (size_t i = from; i < from + count; ++i) {
      double v = 0;
      if (!ToNumber(w[i], v)) {
        why = std::string("\"") + w[i] + "\" is not a number (" + what + ")";
        return false;
      }
      c.numbers.push_back(v);
    }
    return true;
  };
  // Has to come before numbers(), which indexes the words without checking how many there are.
  auto arity = [&](size_t want, const char* usage) {
    if (n == want) return true;
    why = std::string("usage: ") + usage;
    return false;
  };
  // Canvas coordinates: 0..1080 across, 0..1920 down; points a little outside still count (a
  // drag may start at the edge), far outside is a typing error.
  auto onCanvas = [&](size_t points) {
    // Reads the pairs numbers() has stored, so it must follow that call. The slack is one canvas
    // size on each side: x from -1080 to 2160, y from -1920 to 3840.
    for (size_t i = 0; i < 2 * points; i += 2) {
      const double x = c.numbers[i], y = c.numbers[i + 1];
      if (x < -1080 || x > 2160 || y < -1920 || y > 3840) {
        why = "the point is far outside the 1080 x 1920 canvas";
        return false;
      }
    }
    return true;
  };
  if (verb == "dump" || verb == "shot") {
    if (!arity(1, verb == "dump" ? "dump FILE" : "shot FILE")) return false;
    c.op = verb == "dump" ? ScriptOp::Dump : ScriptOp::Shot;
    c.text = w[1];
    return true;
  }
  if (verb == "tap") {
    // The word count alone tells the two forms apart, so a path with a blank in it needs quotes;
    // without them its halves are read as coordinates.
    if (n == 1) {
      c.op = ScriptOp::TapPath;
      c.text = w[1];
      return true;
    }
    if (n != 2) {
      why = "usage: tap PATH, or tap X Y";
      return false;
    }
    c.op = ScriptOp::TapPoint;
    return numbers(1, 2, "canvas x and y") && onCanvas(1);
  }
  if (verb == "down") {
    c.op = ScriptOp::Down;
    return arity(2, "down X Y") && numbers(1, 2, "canvas x and y") && onCanvas(1);
  }
  if (verb == "up") {
    c.op = ScriptOp::Up;
    return arity(0, "up");
  }
  if (verb == "drag") {
    c.op = ScriptOp::Drag;
    if (!arity(5, "drag X0 Y0 X1 Y1 SECONDS") || !numbers(1, 5, "two canvas points and seconds")) return false;
    // Zero passes: the runner then jumps to the end point and releases within the same frame.
    if (c.numbers[4] < 0) {
      why = "a drag cannot take negative seconds";
      return false;
    }
    return onCanvas(2);
  }
  if (verb == "key") {
    c.op = ScriptOp::Key;
    if (!arity(1, "key back|space|return|y|n|0-9")) return false;
    c.text = w[1];
    if (!KnownKey(c.text)) {
      why = "unknown key \"" + c.text + "\" (back, space, return, y, n, 0-9)";
      return false;
    }
    return true;
  }
  if (verb == "prefs") {
    if (n == 3 && w[1] == "set") {
      c.op = ScriptOp::PrefsSet;
      c.text = w[2];
      c.value = w[3];
      return true;
    }
    if (n == 2 && w[1] == "delete") {
      c.op = ScriptOp::PrefsDelete;
      c.text = w[2];
      return true;
    }
    why = "usage: prefs set KEY VALUE, or prefs delete KEY";
    return false;
  }
  if (verb == "minimize") {
    c.op = ScriptOp::Minimize;
    if (!arity(1, "minimize SECONDS") || !numbers(1, 1, "wall-clock seconds")) return false;
    if (c.numbers[0] < 0 || c.numbers[0] > 600) {
      why = "minimize takes 0 to 600 seconds";
      return false;
    }
    return true;
  }
  if (verb == "wait") {
    if (n != 5 || w[1] != "until" || (w[2] != "visible" && w[2] != "hidden") || w[4] != "timeout") {
      why = "usage: wait until visible|hidden PATH timeout SECONDS";
      return false;
    }
    c.op = w[2] == "visible" ? ScriptOp::WaitVisible : ScriptOp::WaitHidden;
    c.text = w[3];
    // The timeout is the sixth word but the first number stored, so the runner finds it in
    // numbers[0].
    if (!numbers(5, 1, "timeout seconds")) return false;
    if (c.numbers[0] < 0) {
      why = "a timeout cannot be negative";
      return false;
    }
    return true;
  }
  if (verb == "quit") {
    c.op = ScriptOp::Quit;
    return arity(0, "quit");
  }
  why = "unknown command \"" + verb + "\"";
  return false;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double lastAt = 0.0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> w;
    std::string why;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(number) + ": " + reason;
      return std::nullopt;
    };
    if (!SplitWords(line, w, why)) return fail(why);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = number;
    if (w[0] == "at" || w[0] == "after") {
      // `at 5` on its own is two words and is refused, which guarantees a verb at w[0] once the
      // time is erased below.
      if (w.size() < 3) return fail("\"" + w[0] + " SECONDS\" needs a command after it");
      if (!ToNumber(w[1], c.time) || c.time < 0) return fail("\"" + w[1] + "\" is not a time in seconds");
      c.when = w[0] == "at" ? ScriptCommand::When::At : ScriptCommand::When::After;
      // Only `at` times are compared with each other, and equal ones pass. An `after` leaves
      // lastAt alone: at 5, after 10, at 6 is accepted, and the last command runs as soon as the
      // one before it is done.
      if (c.when == ScriptCommand::When::At) {
        if (c.time < lastAt)
          return fail("at " + w[1] + " is earlier than the line before it (" + std::to_string(lastAt).substr(0, 8) + ")");
        lastAt = c.time;
      }
      w.erase(w.begin(), w.begin() + 2);
    }
    if (!ParseCommand(w, c, why)) return fail(why);
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // Opening a directory as a stream succeeds on some systems, so that case is ruled out
  // separately; the error_code keeps a failed lookup from throwing.
  if (!in || std::filesystem::is_directory(path, ec)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  auto script = ParseScript(ss.str(), error);
  if (!script) {
    error = path + ": " + error;
    return std::nullopt;
  }
  script->file = path;
  // Empty for a bare file name; the runner then leaves relative names to the working directory.
  script->folder = std::filesystem::path(path).parent_path().string();
  return script;
}

}  // namespace skid
