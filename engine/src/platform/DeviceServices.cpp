#include "engine/platform/DeviceServices.hpp"

#include <SDL.h>

#include "engine/core/Debug.hpp"
#include "engine/platform/Application.hpp"

namespace engine {
namespace {
std::unique_ptr<DeviceServices>& Slot() {
  static std::unique_ptr<DeviceServices> s;
  return s;
}
}  // namespace

DeviceServices& DeviceServices::Get() {
  auto& s = Slot();
  if (!s) s = std::make_unique<DeviceServices>();
  return *s;
}

void DeviceServices::Set(std::unique_ptr<DeviceServices> services) { Slot() = std::move(services); }

void DeviceServices::Vibrate(long long milliseconds) {
  ++vibrations;
  lastVibration = milliseconds;
  Debug::Log("vibrate " + std::to_string(milliseconds) + " ms");
}

bool IsWebAddress(const std::string& url) {
  size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  char first = url[scheme];
  return first != '/' && first != '?' && first != '#';
}

bool DeviceServices::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (Application::isHeadless()) {
    Debug::Log("open url " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
