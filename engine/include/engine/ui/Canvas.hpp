#pragma once
// The root of a UI tree in screen space, and its scale. A canvas covers the whole screen; its
// children are laid out in canvas units, which the scaler maps to pixels.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {

// The size of the screen the UI lays out for, in pixels. The overlay that draws the canvases sets
// it each frame; headless runs keep the phone's reference size.
struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static void SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
  }
};

class Canvas : public Component {
  SKID_COMPONENT(Canvas)
 public:
  int sortOrder = 0;  // higher draws later, so on top, and is hit first

  // Screen pixels per canvas unit: the scaler's factor, or 1 without a scaler.
  float scaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;

  // Enabled root canvases, bottom first: by sort order, then by when they were enabled.
  static std::vector<Canvas*> Ordered();
  // The canvas an object belongs to (nearest ancestor with one), or nullptr.
  static Canvas* Of(const GameObject* obj);

 private:
  uint64_t enableSerial_ = 0;
};

// Scale with screen size: factor = (W / refW)^(1 - match) * (H / refH)^match, the geometric
// blend of matching the width (match 0) and matching the height (match 1).
class CanvasScaler : public Component {
  SKID_COMPONENT(CanvasScaler)
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
};

}  // namespace engine::ui
