/*
 * Builds the address of a policy page from the settings and hands it to the device's browser
 * service. Open relies on Url's empty answer to tell that no host is set.
 */
#include "settings/PolicyPage.hpp"

#include "engine/core/Debug.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/platform/Settings.hpp"

namespace PolicyPage {

// Trailing slashes are stripped so that the joined path has exactly one; a host made only of
// slashes ends up empty and counts as not configured.
std::string Url(int type) {
  std::string host = engine::Settings::GetString("policyHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) return "";
  const std::string package = engine::Settings::GetString("packageName", "org.skidline.game");
  return host + "/policy/uri?packageName=" + package + "&countryCode=ALL&languageCode=en_US&versionCode=1&type=" +
         std::to_string(type);
}

void Open(int type) {
  const std::string url = Url(type);
  if (url.empty()) {
    engine::Debug::LogWarning("no policy page address is configured (setting \"policyHost\")");
    return;
  }
  engine::DeviceServices::Get().OpenURL(url);
}

}  // namespace PolicyPage
