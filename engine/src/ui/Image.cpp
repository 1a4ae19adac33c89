/*
 * Builds and draws the triangles of a sprite image: a plain quad, a nine-part sliced quad, or a
 * quad partly filled along a line or around the centre. BuildVertices picks the shape and works in
 * y-up screen pixels. Draw records the inputs of that shape, rebuilds and flips the kept vertices
 * only when a recorded input differs, and otherwise submits the old ones again. Load sets the
 * fields from a prefab entry and gives an image its own sprite copy when it overrides the border.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Prefab.hpp"
#include "engine/render/Texture.hpp"

namespace engine::ui {
namespace {

// The point where a ray from the centre at `degrees` leaves the unit square, in 0..1.
Vector2 SquarePoint(float degrees) {
  const float r = degrees * math::kDeg2Rad;
  Vector2 d{std::cos(r), std::sin(r)};
  // Dividing by the larger component pushes the point from the circle out to the square: 30
  // degrees gives (0.866, 0.5), then (1, 0.577), and finally (1, 0.789) in 0..1.
  d /= std::max(std::fabs(d.x), std::fabs(d.y));
  return Vector2(0.5f) + 0.5f * d;
}

// Builds a fan of triangles around the centre, one for each pair of neighbouring angles. The
// caller passes an amount strictly between 0 and 1.
void AddRadial(std::vector<UIVertex>& out, const Rect& r, float amount, int origin, bool clockwise,
               const glm::vec4& colour) {
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
  // Corners the sweep passes must be vertices, or the edges between them would cut inside.
  std::vector<float> angles{start};
  const float dir = clockwise ? -1.0f : 1.0f;
  // Corners lie at 45 degrees plus multiples of 90. This finds the first one past the start: from
  // -90 it is -135 clockwise and -45 counter-clockwise.
  float corner = clockwise ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                           : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
  if (corner == start) corner += dir * 90.0f;
  // A quarter clockwise from the bottom sweeps -90 to -180. The corner at -135 is 45 degrees along
  // and is added, the next is 135 along and ends the loop, so two triangles result.
  for (; (corner - start) * dir < std::fabs(sweep); corner += dir * 90.0f) angles.push_back(corner);
  angles.push_back(start + sweep);
  const Vector2 size{r.width(), r.height()};
  const Vector2 min{r.xMin, r.yMin};
  // The same 0..1 point serves as position and texture coordinate, so a partial fill uncovers the
  // sprite without squeezing it.
  auto vertex = [&](Vector2 p) { return UIVertex{min + p * size, p, colour}; };
  const UIVertex centre = vertex(Vector2(0.5f));
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    out.push_back(centre);
    out.push_back(vertex(SquarePoint(angles[i])));
    out.push_back(vertex(SquarePoint(angles[i + 1])));
  }
}

// Nine-slice: corners keep their size, edges stretch along one axis and the middle along both. The
// border is stored as left, bottom, right, top in texels.
void AddSliced(std::vector<UIVertex>& out, const Rect& r, const Sprite& s, Vector2 screenPerTexel, const glm::vec4& colour) {
  float l = s.border.x * screenPerTexel.x, b = s.border.y * screenPerTexel.y;
  float rt = s.border.z * screenPerTexel.x, t = s.border.w * screenPerTexel.y;
  // Shrink the borders together when the rectangle is smaller than both.
  if (l + rt > r.width() && l + rt > 0) {
    // Keeps the proportion of the two borders: 30 and 10 in a width of 20 give k = 0.5, so 15 and
    // 5, which meet exactly.
    const float k = r.width() / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.height() && b + t > 0) {
    const float k = r.height() / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.xMin, r.xMin + l, r.xMax - rt, r.xMax};
  const float ys[4] = {r.yMin, r.yMin + b, r.yMax - t, r.yMax};
  const float w = static_cast<float>(std::max(1, s.width)), h = static_cast<float>(std::max(1, s.height));
  // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole artwork,
  // only smaller.
  const float us[4] = {0.0f, s.border.x / w, 1.0f - s.border.z / w, 1.0f};
  const float vs[4] = {0.0f, s.border.y / h, 1.0f - s.border.w / h, 1.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips parts without area, such as those of a zero border or the middle once shrunken
      // borders meet.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      UIDrawContext::AddQuad(out, {xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, colour);
    }
}

}  // namespace

void Image::BuildVertices(const RectNode& node, std::vector<UIVertex>& out) const {
  const Rect r = node.ScreenRect();
  if (r.Empty()) return;
  const glm::vec4 colour = DrawColor();
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full circle is just the rectangle, so one quad replaces the fan.
      if (f >= 1.0f)
        UIDrawContext::AddQuad(out, r, {0, 0, 1, 1}, colour);
      else
        AddRadial(out, r, f, fillOrigin, fillClockwise, colour);
      return;
    }
    Rect part = r;
    Vector4 uv{0, 0, 1, 1};
    // Origin 1 is the right edge for horizontal and the top for vertical; other values fill from
    // the left or bottom.
    const bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
      if (fromFar) {
        // Position and texture are cut alike: width 200 at f = 0.25 keeps the last 50 pixels and
        // the texture from 0.75 to 1.
        part.xMin = r.xMax - r.width() * f;
        uv.x = 1.0f - f;
      } else {
        part.xMax = r.xMin + r.width() * f;
        uv.z = f;
      }
    } else {
      if (fromFar) {
        part.yMin = r.yMax - r.height() * f;
        uv.y = 1.0f - f;
      } else {
        part.yMax = r.yMin + r.height() * f;
        uv.w = f;
      }
    }
    UIDrawContext::AddQuad(out, part, uv, colour);
    return;
  }
  if (type == Type::Sliced && sprite && sprite->border != Vector4(0.0f)) {
    const float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    // The absolute scale keeps borders positive when the node is mirrored by a negative scale.
    AddSliced(out, r, *sprite, glm::abs(node.scale) * k, colour);
    return;
  }
  UIDrawContext::AddQuad(out, r, {0, 0, 1, 1}, colour);
}

void Image::Draw(UIDrawContext& context, const RectNode& node) {
  // Snapshot of what the vertices depend on. An input newly read by BuildVertices must be recorded
  // here too, or changing it would leave the old triangles on screen.
  Made now;
  now.colour = DrawColor();
  if (now.colour.a <= 0.0f) return;
  now.node = node;
  if (sprite) {
    now.sprite = sprite.get();
    now.texture = sprite->texture.get();
    // Border and size are recorded beside the sprite pointer, so a change made inside the same
    // sprite also triggers a rebuild.
    now.border = sprite->border;
    now.spriteWidth = sprite->width;
    now.spriteHeight = sprite->height;
  }
  now.type = type;
  now.fillMethod = fillMethod;
  now.fillOrigin = fillOrigin;
  now.fillClockwise = fillClockwise;
  now.fillAmount = fillAmount;
  now.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
  // Flip depends on the target height, so a resized target makes the kept vertices stale.
  now.targetHeight = context.height;
  if (!keptValid_ || !(now == made_)) {
    kept_.clear();
    BuildVertices(node, kept_);
    context.Flip(kept_);
    made_ = now;
    keptValid_ = true;
    ++context.graphicsRebuilt;
  }
  // Submit rather than Emit: kept_ is already flipped, and Emit would flip it back on each reuse.
  context.Submit(kept_, now.texture);
}

void Image::Load(const nlohmann::json& entry, PrefabContext& context) {
  LoadGraphic(entry, context);
  std::string s;
  if (context.Read(entry, "sprite", s) && !s.empty()) SetSprite(s);
  if (context.Read(entry, "imageType", s)) {  // "type" names the component
    if (s == "simple") type = Type::Simple;
    else if (s == "sliced") type = Type::Sliced;
    else if (s == "filled") type = Type::Filled;
    else context.Error("Image \"imageType\" must be \"simple\", \"sliced\" or \"filled\", not \"" + s + "\"");
  }
  if (context.Read(entry, "fillMethod", s)) {
    if (s == "horizontal") fillMethod = FillMethod::Horizontal;
    else if (s == "vertical") fillMethod = FillMethod::Vertical;
    else if (s == "radial360") fillMethod = FillMethod::Radial360;
    else context.Error("Image \"fillMethod\" must be \"horizontal\", \"vertical\" or \"radial360\", not \"" + s + "\"");
  }
  context.Read(entry, "fillOrigin", fillOrigin);
  context.Read(entry, "fillClockwise", fillClockwise);
  context.Read(entry, "fillAmount", fillAmount);
  context.Read(entry, "pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  std::vector<float> border;
  // Read after "sprite", because the copy below has to be made from the sprite that entry chose.
  if (context.Read(entry, "border", border)) {
    if (border.size() == 4 && sprite) {
      // Borders belong to the sprite, which images share: copy it so this one alone changes.
      auto own = std::make_shared<Sprite>(*sprite);
      own->border = {border[0], border[1], border[2], border[3]};
      sprite = own;
    } else if (border.size() != 4) {
      context.Error("Image \"border\" must be [left, bottom, right, top] in sprite pixels");
    }
  }
}

}  // namespace engine::ui
