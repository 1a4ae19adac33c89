#pragma once
// The engine's log: plain lines, warnings and errors, UTF-8, to a log file in the data folder
// (buffered, flushed at every warning or error, once a second, at exit and on a crash signal;
// rotated at a size) and to stderr: warnings and errors only unless verbose. The game's log texts
// are observable behaviour, so tests can capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogKind { Log, Warning, Error };

struct LogLine {
  LogKind kind;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  // Every line goes into this file as well (opened for append); empty closes it.
  static void SetLogFile(const std::string& path);
  // A file that would grow past `maxBytes` becomes <file>.1 (the older ones move up, up to
  // <file>.<keepFiles>) and a new one starts. Default: 1 MB, 2 kept.
  static void SetRotation(long long maxBytes, int keepFiles);
  // Writes what is buffered now.
  static void Flush();
  // Called once a frame: writes the buffer when it is a second old.
  static void Tick();
  // Silences stderr (headless runs print only their summary on stdout; stderr stays quiet in tests).
  static void SetEcho(bool echoToStderr);
  // Plain lines to stderr too, not only warnings and errors.
  static void SetVerbose(bool everyLineToStderr);
  // A sink that sees every line; returns an id for RemoveSink.
  static int AddSink(std::function<void(const LogLine&)> sink);
  static void RemoveSink(int id);
};

// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view needle) const;
  int Count(std::string_view needle) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
