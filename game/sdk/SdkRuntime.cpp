/*
 * Starts the Java VM at most once from a configured class path, then swaps in the Android device
 * services if an activity can be reached. Later calls to Start only report whether the VM runs, so
 * a failed attempt is not repeated.
 */
#include "sdk/SdkRuntime.hpp"

#include <cstdlib>
#include <sstream>

#include "engine/core/Debug.hpp"
#include "engine/java/Java.hpp"
#include "engine/platform/DeviceServices.hpp"
#include "engine/platform/Settings.hpp"
#include "sdk/AndroidDeviceServices.hpp"
#include "sdk/AndroidUtil.hpp"

namespace SdkRuntime {

bool Start() {
  static bool tried = false;
  if (engine::java::VmRunning() || tried) return engine::java::VmRunning();
  tried = true;
  std::string path = engine::Settings::GetString("sdkClassPath");
  if (path.empty())
    if (const char* env = std::getenv("SKID_SDK")) path = env;
  if (path.empty()) return false;
  engine::java::VmOptions options;
  std::stringstream parts(path);
  // Empty pieces are dropped, so "a::b" gives the two entries a and b.
  for (std::string p; std::getline(parts, p, ':');)
    if (!p.empty()) options.classPath.push_back(p);
  std::string error;
  if (!engine::java::StartVm(options, &error)) {
    engine::Debug::LogWarning("SDK: the Java VM did not start: " + error);
    return false;
  }
  if (HasActivity()) engine::DeviceServices::Set(std::make_unique<AndroidDeviceServices>());
  return true;
}

bool HasActivity() { return engine::java::VmRunning() && AndroidUtil::currentActivity(); }

}  // namespace SdkRuntime
