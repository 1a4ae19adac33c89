#include "engine/core/DataWrites.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Debug.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

constexpr double kFirstWait = 1.0, kLongestWait = 60.0;

struct FileState {
  std::string waiting;  // newest contents not yet on disk
  bool hasWaiting = false;
  double until = 0.0;  // no attempt before this (real seconds)
  double wait = 0.0;   // the current back-off
};

struct WritesState {
  std::map<std::string, FileState> files;
  std::set<int> warnedKinds;  // errno values warned of since the last success
  bool enabled = true;
  bool noticeShown = false;
  std::function<void(const std::string&)> notice;
};

WritesState& S() {
  static WritesState s;
  return s;
}

double Now() { return Time::unscaledTime; }

bool IsDue(const FileState& f) {
  // The clock restarts with the engine; a wait that lies further ahead than any wait is stale.
  return Now() >= f.until || f.until - Now() > kLongestWait + 1.0;
}

// The file itself (not a link or a folder) already holds exactly `contents`.
bool Holds(const std::string& path, const std::string& contents) {
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::regular) return false;
  std::string now;
  return ReadWholeFile(path, now) && now == contents;
}

bool Attempt(const std::string& path, FileState& f, const std::string& contents) {
  WritesState& s = S();
  int error = 0;
  // Many saves (a panel closing, the start) store what is already on disk: a write would only
  // cost two syncs, and the file stays whole either way.
  if (Holds(path, contents) || WriteFileAtomically(path, contents, &error)) {
    if (f.wait > 0.0) Debug::Log("saving works again: " + HomeRelative(path));
    f = FileState{};
    bool anyFailing = false;
    for (const auto& [p, other] : s.files) anyFailing = anyFailing || other.wait > 0.0;
    if (!anyFailing) s.warnedKinds.clear();
    return true;
  }
  f.waiting = contents;
  f.hasWaiting = true;
  f.wait = f.wait <= 0.0 ? kFirstWait : std::min(kLongestWait, f.wait * 2.0);
  f.until = Now() + f.wait;
  if (s.warnedKinds.insert(error).second)
    Debug::LogWarning("cannot save to " + HomeRelative(path) + ": " + std::strerror(error) +
                      "; progress is kept in memory and saving is retried (this warning is not repeated)");
  if (!s.noticeShown && s.notice) {
    s.noticeShown = true;
    s.notice("Progress cannot be saved");
  }
  return false;
}

}  // namespace

bool DataWrites::Write(const std::string& path, const std::string& contents) {
  WritesState& s = S();
  if (!s.enabled) return false;
  FileState& f = s.files[path];
  if (!IsDue(f)) {
    f.waiting = contents;
    f.hasWaiting = true;
    return false;
  }
  return Attempt(path, f, contents);
}

bool DataWrites::Due(const std::string& path) {
  WritesState& s = S();
  if (!s.enabled) return false;
  auto it = s.files.find(path);
  return it == s.files.end() || IsDue(it->second);
}

void DataWrites::RetryDue() {
  WritesState& s = S();
  if (!s.enabled) return;
  for (auto& [path, f] : s.files)
    if (f.hasWaiting && IsDue(f)) {
      const std::string contents = std::move(f.waiting);
      Attempt(path, f, contents);
    }
}

void DataWrites::EndBackOff() {
  for (auto& [path, f] : S().files) f.until = 0.0;
}

int DataWrites::Unsaved() {
  int n = 0;
  for (const auto& [path, f] : S().files) n += f.hasWaiting ? 1 : 0;
  return n;
}

void DataWrites::Disable(const std::string& reason) {
  WritesState& s = S();
  if (s.enabled) Debug::LogWarning("nothing will be saved: " + reason);
  s.enabled = false;
}

bool DataWrites::Enabled() { return S().enabled; }

void DataWrites::SetNotice(std::function<void(const std::string&)> notice) { S().notice = std::move(notice); }

void DataWrites::Reset() { S() = WritesState{}; }

bool DataWrites::Failing(const std::string& path) {
  auto it = S().files.find(path);
  return it != S().files.end() && it->second.wait > 0.0;
}

std::string HomeRelative(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h == "/") return path;
  if (path == h) return "~";
  if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

}  // namespace engine
