/*
 * Chooses which side of the reference layout a canvas keeps and places the main camera for two
 * screen shapes. Awake finds the camera before Start makes the first fit; Update then fits again
 * only when the screen size differs from the last one fitted.
 */
#include "ui/ScreenMatch.hpp"

#include "engine/core/ScreenFit.hpp"
#include "engine/ui/Canvas.hpp"

using namespace engine;

float ScreenMatch::MatchFor(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // 1080 x 2400 is 0.45 and gives 0; 1080 x 1920 is exactly 0.5625 and gives 1, as do wider
  // screens.
  return aspect < 0.5625f ? 0.0f : 1.0f;
}

void ScreenMatch::Fit(int width, int height, bool placeCamera) {
  fittedW_ = width;
  fittedH_ = height;
  if (auto* scaler = GetComponent<ui::CanvasScaler>()) scaler->matchWidthOrHeight = MatchFor(width, height);
  GameObject* cam = MainCamera.Get();
  if (!placeCamera || !cam) return;
  // An exact test: 1080 x 2160 moves the camera, 1080 x 2161 leaves it alone.
  if (height == 2 * width) cam->transform()->SetPosition(Vector3(0.0f, 37.0f, 0.2f));
  if (width == 1920 && height == 1920) cam->transform()->SetPosition(Vector3(0.0f, 33.0f, 0.2f));
}

void ScreenMatch::Awake() { MainCamera = GameObject::Find("Main Camera"); }

void ScreenMatch::Start() { Fit(ui::Screen::width, ui::Screen::height, placesCamera); }

// A phone's screen keeps its shape; a desktop window may be resized at any time.
void ScreenMatch::Update() {
  if (ui::Screen::width != fittedW_ || ui::Screen::height != fittedH_) Fit(ui::Screen::width, ui::Screen::height, false);
}

void ScreenMatch::Load(const nlohmann::json& entry, PrefabContext& context) {
  context.Read(entry, "placesCamera", placesCamera);
}

void UsePortraitScreen() { ScreenFit::SetAspectRange(9.0f / 20.0f, 3.0f / 4.0f); }
