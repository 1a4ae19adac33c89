#pragma once
// A development aid: the space key writes the screen to "<data>/ScreenShot/<i>.png".
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

class Screenshot : public engine::Component {
  SKID_COMPONENT(Screenshot)

 public:
  std::string mPath2;  // the last file written
  int i = 0;

  void Start() override;
  void Update() override;
  engine::Routine Capture(std::string path);
};

// Writes the next drawn frame to `path` as PNG (folders made as needed), then calls `done` with
// whether it worked. Headless runs draw nothing, so they answer false.
void CaptureScreenTo(const std::string& path, std::function<void(bool)> done);
