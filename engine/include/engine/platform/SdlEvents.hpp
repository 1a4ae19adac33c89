#pragma once
// Turns SDL's events into engine input. The first finger or the left mouse button is the
// primary pointer; Escape and the Android back key are KeyCode::Escape.
namespace engine {

struct SdlEventResult {
  bool quit = false;
  bool resized = false;
  int width = 0, height = 0;
};

// Polls every pending SDL event. `windowHeight` flips y so that the origin is bottom-left.
SdlEventResult PollSdlEvents(int windowWidth, int windowHeight);

}  // namespace engine
