#pragma once
// Device services that only write down the addresses they were asked to open.
#include <string>
#include <vector>

#include "engine/platform/DeviceServices.hpp"

class RecordingServices : public engine::DeviceServices {
 public:
  explicit RecordingServices(std::vector<std::string>* opened) : opened_(opened) {}
  bool OpenURL(const std::string& url) override {
    opened_->push_back(url);
    return true;
  }

 private:
  std::vector<std::string>* opened_;
};
