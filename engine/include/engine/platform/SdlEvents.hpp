#pragma once
// Turns SDL's events into engine input. The first finger or the left mouse button is the
// primary pointer; Escape and the Android back key are KeyCode::Escape. Pointer positions are in
// the pixels of the game's picture (ScreenFit), origin bottom-left; a press on a bar beside or
// above the picture is dropped, with its release.
namespace engine {

struct SdlEventResult {
  bool quit = false;
  bool resized = false;
  int width = 0, height = 0;
};

// Polls every pending SDL event; the window's size places the picture in it.
SdlEventResult PollSdlEvents(int windowWidth, int windowHeight);

}  // namespace engine
