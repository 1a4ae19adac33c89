/*
 * Holds process-wide application state in one function-local static and serves it through static
 * methods. The data folder must be set before it is locked or the device id is asked for, since
 * both build their file paths from it. The id is read or made on first request and then cached.
 */
#include "engine/platform/Application.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "engine/core/DataWrites.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Files.hpp"
#include "engine/core/PlayerPrefs.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

struct AppState {
  std::string dataPath;
  std::string deviceId;
  bool offline = false;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool quit = false;
  int lockFd = -1;
};

AppState& S() {
  static AppState s;
  return s;
}

std::string MakeId() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
  return id;
}

}  // namespace

const std::string& Application::persistentDataPath() { return S().dataPath; }

void Application::SetPersistentDataPath(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Debug::LogWarning("cannot create the data folder " + dir + ": " + ec.message());
  S().dataPath = dir;
  // The id belongs to the folder, so the next request must look in the new one.
  S().deviceId.clear();
}

DataFolderLock Application::LockPersistentDataPath() {
  AppState& s = S();
  // An flock belongs to the open file, not the process: a second open here would collide with our
  // own lock and report InUse, so the earlier descriptor is closed first.
  if (s.lockFd >= 0) ::close(s.lockFd);
  s.lockFd = -1;
  const std::string file = s.dataPath + "/skidline.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);  // read-only folder
  if (fd < 0) return DataFolderLock::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may overwrite it.
    const bool inUse = errno == EWOULDBLOCK;
    ::close(fd);
    return inUse ? DataFolderLock::InUse : DataFolderLock::Unavailable;
  }
  // The descriptor stays open on purpose, because closing it would release the lock.
  s.lockFd = fd;
  return DataFolderLock::Held;
}

NetworkReachability Application::internetReachability() {
  return S().offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Application::SetOffline(bool offline) { S().offline = offline; }

int Application::targetFrameRate() { return Time::targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Time::targetFrameRate = fps; }

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }

void Application::Quit() {
  S().quit = true;
  Engine::Get().Quit();
}

bool Application::QuitRequested() { return S().quit || Engine::Get().QuitRequested(); }

namespace {
std::string LoadOrMakeDeviceId(const std::string& dataPath) {
  const std::string file = dataPath + "/device-id";
  std::string text;
  // Content of another length, or with anything but lower-case hex digits, counts as no id and a
  // new one of 32 digits is written over it.
  if (ReadWholeFile(file, text) && text.size() >= 16 && text.size() <= 64 &&
      text.find_first_not_of("0123456789abcdef") == std::string::npos)
    return text;
  std::string id = MakeId();
  if (!dataPath.empty()) DataWrites::Write(file, id);  // a failure is reported there
  return id;
}
}  // namespace

const std::string& Application::deviceUniqueIdentifier() {
  if (S().deviceId.empty()) S().deviceId = LoadOrMakeDeviceId(S().dataPath);
  return S().deviceId;
}

void Application::OnPause() {
  DataWrites::EndBackOff();
  PlayerPrefs::Save();
  DataWrites::RetryDue();
}

}  // namespace engine
