/*
 * Takes log lines from the program and passes them to stderr, a rotating file and registered
 * sinks. Write does all three under one mutex; file lines gather in a buffer that FlushLocked
 * empties, rotating the file first when it would grow too large. All state sits in one shared
 * LogState, and helpers that take it as a parameter expect the caller to hold the mutex. The crash
 * handler is the exception and takes no lock.
 */
#include "engine/core/Debug.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Lines wait in memory and reach the file at a warning or error, once a second (Debug::Tick,
// from the frame loop), at exit and on a crash signal: a kill loses at most a second of traces,
// and a long run is not paced by one write per line.
constexpr double kFlushSeconds = 1.0;

struct LogState {
  std::mutex mutex;
  std::string path;
  int fd = -1;
  long long fileBytes = 0;  // size of the current file, for rotation
  std::string buffer;
  double lastFlush = 0;
  bool echo = true;
  bool verbose = false;
  long long rotateBytes = 1024 * 1024;
  int keepFiles = 2;
  int nextId = 1;
  std::map<int, std::function<void(const LogLine&)>> sinks;
  std::atomic<bool> writing{false};  // the crash handler leaves a buffer being changed alone
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: logging works during static teardown
  return *state;
}

double Seconds() {
  // A monotonic clock, so setting the system time cannot stretch or shorten the flush interval;
  // the coarse variant is cheap and precise enough for whole seconds.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;  // a full disk drops the traces, never the game
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void OpenFile(LogState& s) {
  s.fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat st {};
  // Appending to an existing file counts its present size, so rotation also works across runs.
  s.fileBytes = s.fd >= 0 && ::fstat(s.fd, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// skidline.log → skidline.log.1 → … → skidline.log.<keep>; the oldest goes.
void Rotate(LogState& s) {
  ::close(s.fd);
  s.fd = -1;
  // Goes from the oldest down so that no file is overwritten before it has moved: with keepFiles
  // 2, ".1" becomes ".2", then the current file becomes ".1". A rename that fails, as when ".1"
  // does not exist yet, is ignored.
  for (int i = s.keepFiles; i >= 1; --i) {
    const std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
    std::rename(from.c_str(), (s.path + "." + std::to_string(i)).c_str());
  }
  // With nothing to keep, the loop does not run and the file is deleted instead.
  if (s.keepFiles <= 0) ::unlink(s.path.c_str());
  OpenFile(s);
}

void FlushLocked(LogState& s) {
  // Set even when the buffer is empty, so the interval counts from the last attempt.
  s.lastFlush = Seconds();
  if (s.buffer.empty()) return;
  if (s.fd >= 0) {
    // An empty file is never rotated, even if the buffer alone exceeds the limit. At the default
    // limit of 1048576, a file of 1048000 bytes and a buffer of 1000 make 1049000, so it rotates.
    if (s.fileBytes > 0 && s.fileBytes + static_cast<long long>(s.buffer.size()) > s.rotateBytes) Rotate(s);
    // Checked again because Rotate may have failed to reopen the file.
    if (s.fd >= 0) {
      WriteAll(s.fd, s.buffer.data(), s.buffer.size());
      s.fileBytes += static_cast<long long>(s.buffer.size());
    }
  }
  s.writing = true;
  s.buffer.clear();
  s.writing = false;
}

void FlushAtExit() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  FlushLocked(s);
}

// A crash writes what is buffered, then dies as it would have.
void OnCrash(int sig) {
  // Taking the mutex here could hang, since the interrupted thread may be the one holding it.
  LogState& s = State();
  if (s.fd >= 0 && !s.writing) WriteAll(s.fd, s.buffer.data(), s.buffer.size());
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallExitHooks() {
  // The static initialiser runs the hooks once, however often the log file is changed.
  static bool installed = [] {
    std::atexit(FlushAtExit);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT}) {
      auto previous = std::signal(sig, OnCrash);
      if (previous != SIG_DFL && previous != SIG_ERR) std::signal(sig, previous);  // someone else's
    }
    return true;
  }();
  (void)installed;
}

void Write(LogKind kind, std::string_view text) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  const char* prefix = kind == LogKind::Warning ? "warning: " : kind == LogKind::Error ? "error: " : "";
  // Plain log lines reach stderr only in verbose mode; warnings and errors need just echo.
  if (s.echo && (s.verbose || kind != LogKind::Log))
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (s.fd >= 0) {
    s.writing = true;
    s.buffer.append(prefix).append(text).push_back('\n');
    s.writing = false;
    // Warnings and errors go to the file at once; a plain line waits until the interval has
    // passed.
    if (kind != LogKind::Log || Seconds() - s.lastFlush >= kFlushSeconds) FlushLocked(s);
  }
  if (!s.sinks.empty()) {
    LogLine line{kind, std::string(text)};
    // Sinks run with the mutex held, so a sink must not call Debug's logging or settings methods.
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
  // Lines still buffered belong to the old file, so they are written before it closes. An empty
  // path then leaves file logging off.
  FlushLocked(s);
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.path = path;
  if (path.empty()) return;
  OpenFile(s);
  InstallExitHooks();
}

void Debug::SetRotation(long long maxBytes, int keepFiles) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.rotateBytes = maxBytes;
  s.keepFiles = keepFiles;
}

void Debug::Flush() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  FlushLocked(s);
}

void Debug::Tick() {
  LogState& s = State();
  if (s.buffer.empty() || Seconds() - s.lastFlush < kFlushSeconds) return;  // racy peek, re-checked below
  std::lock_guard<std::mutex> lock(s.mutex);
  if (Seconds() - s.lastFlush >= kFlushSeconds) FlushLocked(s);
}

void Debug::SetEcho(bool echoToStderr) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = echoToStderr;
}

void Debug::SetVerbose(bool everyLineToStderr) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.verbose = everyLineToStderr;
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

// The sink holds a pointer to this object, so it has to be removed before the object goes.
LogCapture::~LogCapture() { Debug::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view needle) const { return Count(needle) > 0; }

int LogCapture::Count(std::string_view needle) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
