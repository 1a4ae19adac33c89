#pragma once
// Fits the interface and the main camera to the screen's shape. On a canvas: narrower screens
// than 9:16 keep the reference width (the canvas grows taller), wider ones keep the reference
// height, so the 1080 x 1920 layout always fits whole. The main camera is moved for two shapes
// (twice as tall as wide, and a 1920 x 1920 square) once, before the first frame; the match
// follows the screen again when a desktop window changes shape.
#include "engine/core/Core.hpp"

class ScreenMatch : public engine::Component {
  SKID_COMPONENT(ScreenMatch)
 public:
  engine::Ref<engine::GameObject> MainCamera;  // "Main Camera", found at creation
  // Scene value: canvases made later in the game (toasts) fit the interface but leave the camera
  // where the chase camera has it.
  bool placesCamera = true;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Load(const nlohmann::json& entry, engine::PrefabContext& context) override;

  // The width-or-height match for a screen of `width` x `height` pixels: 0 (width) below 9:16.
  static float MatchFor(int width, int height);
  // Sets the match of this canvas's scaler for the screen, and when `placeCamera` the camera.
  void Fit(int width, int height, bool placeCamera);

 private:
  int fittedW_ = 0, fittedH_ = 0;
};

// The shapes the game is made for, from the tallest phones (9:20) to a tablet (3:4): a window of
// another shape shows the game's picture with bars (engine::ScreenFit).
void UsePortraitScreen();
