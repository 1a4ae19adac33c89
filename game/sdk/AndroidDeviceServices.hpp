#pragma once
// The device services as a phone gives them: toasts, links, sharing and the game-services
// client through the Java side. Installed when the JVM runs with the phone's activity.
#include <memory>
#include <vector>

#include "engine/java/Java.hpp"
#include "engine/platform/DeviceServices.hpp"

class AndroidDeviceServices : public engine::DeviceServices {
 public:
  ~AndroidDeviceServices() override { *alive_ = false; }
  void Toast(const std::string& text, int length) override;
  bool OpenURL(const std::string& url) override;
  void ShareImage(const std::string& path, const std::string& text, const std::string& title) override;
  void SignIn(std::function<void(bool)> done) override;
  void ShowLeaderboard(const std::string& boardId) override;
  void ReportScore(const std::string& boardId, long long score) override;

 private:
  // Lets an answer that arrives after these services were replaced fall on the floor.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The sign-in's two Runnables stay alive until the client has called one of them.
  std::vector<engine::java::Object> pendingSignIn_;
};
