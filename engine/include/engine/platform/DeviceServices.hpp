#pragma once
// Phone services the game asks for. Android would answer them through the Java bridge; the
// desktop build logs vibrations, opens links with the system browser and keeps the rest local.
#include <memory>
#include <string>

namespace engine {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  static DeviceServices& Get();
  // Replaces the implementation (tests); nullptr restores the desktop one.
  static void Set(std::unique_ptr<DeviceServices> services);

  virtual void Vibrate(long long milliseconds);
  // Opens an http or https address; anything else is refused and logged. Returns whether it was
  // handed to the system.
  virtual bool OpenURL(const std::string& url);

  // How many vibrations were asked for, and the last length (for tests and the summary).
  int vibrations = 0;
  long long lastVibration = 0;
};

// True for addresses starting with "http://" or "https://" followed by a host, with no control
// characters or spaces.
bool IsWebAddress(const std::string& url);

}  // namespace engine
