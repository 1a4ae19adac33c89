#include "engine/core/Files.hpp"

#include "engine/core/Debug.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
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

}  // namespace engine
