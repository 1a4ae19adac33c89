#pragma once
// The engine's log: plain lines and warnings, UTF-8, to stderr and to a log file in the data
// folder. The game's log texts are observable behaviour, so tests can capture them.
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

  // Mirror every line into this file as well (opened for append); empty closes it.
  static void SetLogFile(const std::string& path);
  // Silences stderr (headless runs print only their summary on stdout; stderr stays quiet in tests).
  static void SetEcho(bool echoToStderr);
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
