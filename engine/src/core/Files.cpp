#include "engine/core/Files.hpp"

#include "engine/core/Debug.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr const char* kTempMark = ".tmp-";

// "<path>.tmp-<pid>-<n>": unique per process and per write, so two writers never share one.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  return path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool Fail(int* error, int code) {
  if (error) *error = code;
  return false;
}

// Makes the rename itself durable; a folder that cannot be opened (some file systems) is no
// reason to call the write failed, as the data are already in place.
void SyncFolderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, int* error) {
  const std::string tmp = TemporaryName(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, errno);
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int code = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(error, code);
    }
    done += static_cast<size_t>(n);
  }
  int code = 0;
  if (::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(tmp.c_str());
    return Fail(error, code);
  }
  SyncFolderOf(path);
#ifdef __EMSCRIPTEN__
  // The browser's data folder is a copy in memory: the page stores it after every save.
  EM_ASM(if (Module.skidlineSaved) Module.skidlineSaved(););
#endif
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool WriteFileIfChanged(const std::string& path, const std::string& contents) {
  std::string old;
  if (ReadWholeFile(path, old) && old == contents) return true;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return WriteFileAtomically(path, contents);
}

std::string SetFileAside(const std::string& path) {
  // link() never replaces an existing name, so every earlier copy survives even if two set the
  // same file aside at once; a file system without hard links falls back to a checked rename.
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = path + ".bad" + (n ? "." + std::to_string(n) : "");
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) == 0) return aside;
      const int err = errno;
      ::unlink(aside.c_str());
      Debug::LogWarning("could not set " + path + " aside: " + std::strerror(err));
      return {};
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EOPNOTSUPP) {
      Debug::LogWarning("could not set " + path + " aside: " + std::strerror(errno));
      return {};
    }
    std::error_code ec;
    if (std::filesystem::exists(aside, ec)) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    Debug::LogWarning("could not set " + path + " aside: " + std::strerror(errno));
    return {};
  }
  Debug::LogWarning("could not set " + path + " aside: too many earlier copies");
  return {};
}

bool IsTemporaryFileName(const std::string& name) {
  auto mark = name.rfind(kTempMark);
  if (mark != std::string::npos && mark > 0) {
    const std::string rest = name.substr(mark + std::char_traits<char>::length(kTempMark));
    auto dash = rest.find('-');
    auto digits = [](const std::string& s) {
      return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1))) return true;
  }
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
    if (!IsTemporaryFileName(it->path().filename().string())) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
