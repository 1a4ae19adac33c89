#pragma once
// The phone's activity and the few things the game asks of it: open a link, share a screenshot,
// run code on the phone's UI thread, go to the background. Java calls; without a JVM they do
// nothing (the desktop answers through engine::DeviceServices).
#include <functional>
#include <string>

#include "engine/java/Java.hpp"

class AndroidUtil {
 public:
  using runCallback = std::function<void()>;

  // The static field "currentActivity" of the player class, read on every call.
  static engine::java::Object currentActivity();
  // Hands an http or https address to the phone's browser; anything else is refused and logged.
  static bool OpenUrl(const std::string& lnk);
  static void runOnUIThread(runCallback cb);
  static void BackToHome();
  // Captures the screen into "tmp.png" in the data folder, then shares it with the text and title.
  static void TakeScreenShotAndShare(const std::string& text, const std::string& title);
  // The share step on its own, for an image already written.
  static void ShareImage(const std::string& path, const std::string& text, const std::string& title);
};
