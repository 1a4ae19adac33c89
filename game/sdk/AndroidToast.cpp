/*
 * Hands a toast to the device services, its type as a plain int.
 */
#include "sdk/AndroidToast.hpp"

#include "engine/platform/DeviceServices.hpp"

void AndroidToast::Toast(const std::string& str, eToastType type) {
  engine::DeviceServices::Get().Toast(str, static_cast<int>(type));
}
