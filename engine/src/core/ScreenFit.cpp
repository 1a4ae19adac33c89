/*
 * Fits the game picture into a window by limiting its aspect ratio, with centred bars on the sides
 * or above and below. A limit of zero is switched off.
 */
#include "engine/core/ScreenFit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float gMin = 0.0f, gMax = 0.0f;
}

void ScreenFit::SetAspectRange(float minAspect, float maxAspect) {
  gMin = std::max(0.0f, minAspect);
  gMax = std::max(0.0f, maxAspect);
  if (gMin > 0 && gMax > 0 && gMax < gMin) std::swap(gMin, gMax);
}

float ScreenFit::MinAspect() { return gMin; }
float ScreenFit::MaxAspect() { return gMax; }

FitRect ScreenFit::For(int width, int height) {
  FitRect r{0, 0, std::max(width, 0), std::max(height, 0)};
  // Also keeps the division below from meeting a zero height.
  if (width <= 0 || height <= 0) return r;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (gMax > 0 && aspect > gMax) {
    // With a maximum of 1.5, a 2000 by 1000 window gives width 1500 and x 250. The clamp keeps at
    // least one pixel.
    r.width = std::clamp(static_cast<int>(std::lround(height * gMax)), 1, width);
    r.x = (width - r.width) / 2;
  } else if (gMin > 0 && aspect < gMin) {
    r.height = std::clamp(static_cast<int>(std::lround(width / gMin)), 1, height);
    r.y = (height - r.height) / 2;
  }
  return r;
}

bool ScreenFit::ToGame(int width, int height, Vector2 window, Vector2& game) {
  const FitRect r = For(width, height);
  game = window - Vector2(static_cast<float>(r.x), static_cast<float>(r.y));
  return r.Contains(window);
}

}  // namespace engine
