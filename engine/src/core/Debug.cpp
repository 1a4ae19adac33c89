#include "engine/core/Debug.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  int nextId = 1;
  std::map<int, std::function<void(const LogLine&)>> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogKind kind, std::string_view text) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const char* prefix = kind == LogKind::Warning ? "warning: " : kind == LogKind::Error ? "error: " : "";
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (s.file.is_open()) {
    s.file << prefix << text << '\n';
    s.file.flush();
  }
  if (!s.sinks.empty()) {
    LogLine line{kind, std::string(text)};
    for (auto& [id, sink] : s.sinks) sink(line);
  }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogKind::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogKind::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogKind::Error, text); }

void Debug::SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Debug::SetEcho(bool echoToStderr) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = echoToStderr;
}

int Debug::AddSink(std::function<void(const LogLine&)> sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Debug::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Debug::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view needle) const { return Count(needle) > 0; }

int LogCapture::Count(std::string_view needle) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
