#pragma once
// Where the game's picture sits in a window of any shape. A game made for a range of shapes (a
// portrait phone game: 9:20 to 3:4) keeps its picture inside that range: a window wider than the
// widest shape shows it pillarboxed (black bars left and right), one taller than the tallest
// letterboxed (bars above and below). The cameras, the interface and the pointer all use the
// same rectangle; the bars show nothing and take no input. Without a range the picture fills the
// window.
#include "engine/core/Math.hpp"

namespace engine {

// Pixels of the window, origin bottom-left (as the pointer is reported).
struct FitRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const FitRect&) const = default;
};

class ScreenFit {
 public:
  // Narrowest and widest picture, as width / height; 0 leaves that side open.
  static void SetAspectRange(float minAspect, float maxAspect);
  static float MinAspect();
  static float MaxAspect();

  // The picture's rectangle in a window of `width` x `height` pixels: as large as fits, centred.
  static FitRect For(int width, int height);
  // A window point in the picture's own pixels (origin at its bottom-left corner). False when
  // the point lies on a bar; `game` is written either way, so a drag that leaves the picture
  // still moves.
  static bool ToGame(int width, int height, Vector2 window, Vector2& game);
};

}  // namespace engine
