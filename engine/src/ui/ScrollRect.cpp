/*
 * Scrolls a content rectangle inside a view by drag, inertia and spring. GetBounds measures both
 * in screen pixels, Offset tells how far a move would leave a gap at an edge, and MoveContent
 * turns pixels into anchoredPosition. Drag events place the content directly, while LateUpdate
 * samples their speed. Once the drag ends, LateUpdate carries the content on with that velocity,
 * brings it back within its edges as movementType demands, and reports changes of the normalized
 * position.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"

namespace engine::ui {
namespace {

// Pulling past an edge moves the content less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  // Approaches viewSize but never reaches it: 100 pixels too far in a view of 200 gives (1 - 1 /
  // 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * math::Sign(overStretching);
}

// Critically damped spring towards target taking about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates e^-x by a fraction that stays between 0 and 1 for any positive step, so a long
  // frame cannot make the spring blow up.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Never overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    speed = (out - target) / std::max(dt, 1e-6f);
  }
  return out;
}

}  // namespace

ScrollRect::Bounds ScrollRect::GetBounds() const {
  Bounds b;
  const GameObject* view = viewport ? viewport->gameObject() : gameObject();
  b.view = RectTransform::NodeOf(view).ScreenRect();
  if (!content) {
    // Without content both rectangles are equal, so no offset and no scroll room result.
    b.content = b.view;
    return b;
  }
  const RectNode cn = content->Node();
  b.content = cn.ScreenRect();
  // Content smaller than the view behaves as if it filled it, anchored at its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    float& lo = axis == 0 ? b.content.xMin : b.content.yMin;
    float& hi = axis == 0 ? b.content.xMax : b.content.yMax;
    const float viewSize = axis == 0 ? b.view.width() : b.view.height();
    const float extra = viewSize - (hi - lo);
    if (extra > 0) {
      // With a view of 300, a content of 100 and a pivot of 1, the low edge moves out by 200 and
      // the high edge stays, so short content rests at the top.
      lo -= extra * cn.pivot[axis];
      hi += extra * (1.0f - cn.pivot[axis]);
    }
  }
  return b;
}

// Returns the correction to add after `delta`. With a view of 0..100 and content of 0..300, a
// delta of 20 to the right opens a gap on the left, so x is -20. GetBounds makes the content at
// least as large as the view, so a correction cannot open the opposite edge.
Vector2 ScrollRect::Offset(const Bounds& b, Vector2 delta) const {
  Vector2 o(0.0f);
  if (movementType == MovementType::Unrestricted) return o;
  const float minX = b.content.xMin + delta.x, maxX = b.content.xMax + delta.x;
  if (horizontal) {
    if (minX > b.view.xMin) o.x = b.view.xMin - minX;
    else if (maxX < b.view.xMax) o.x = b.view.xMax - maxX;
  }
  const float minY = b.content.yMin + delta.y, maxY = b.content.yMax + delta.y;
  if (vertical) {
    if (maxY < b.view.yMax) o.y = b.view.yMax - maxY;
    else if (minY > b.view.yMin) o.y = b.view.yMin - minY;
  }
  return o;
}

// anchoredPosition is in the parent's units, so this scale converts to and from pixels. Zero is
// replaced by 1 because callers divide by it.
Vector2 ScrollRect::ContentParentScale() const {
  const Transform* p = content ? content->transform()->parent() : nullptr;
  const Vector2 s = p ? RectTransform::NodeOf(p->gameObject()).scale : Vector2(1.0f);
  return {s.x != 0 ? s.x : 1.0f, s.y != 0 ? s.y : 1.0f};
}

void ScrollRect::MoveContent(Vector2 delta) {
  if (!content) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  content->anchoredPosition += delta / ContentParentScale();
}

// The anchored position in pixels, not a point on the screen; it is meant for differences between
// frames.
Vector2 ScrollRect::ContentScreenPosition() const {
  if (!content) return Vector2(0.0f);
  return content->anchoredPosition * ContentParentScale();
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Bounds b = GetBounds();
  const float cMin = axis == 0 ? b.content.xMin : b.content.yMin, vMin = axis == 0 ? b.view.xMin : b.view.yMin;
  const float room = (axis == 0 ? b.content.width() - b.view.width() : b.content.height() - b.view.height());
  if (room <= 0.0f) return vMin > cMin ? 1.0f : 0.0f;
  // 0 means the left or bottom edges meet, 1 the right or top ones: content 300 wide starting 50
  // before a view of 100 gives 50 / 200 = 0.25.
  return (vMin - cMin) / room;
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
  if (!content) return;
  const Bounds b = GetBounds();
  const float cMin = axis == 0 ? b.content.xMin : b.content.yMin, vMin = axis == 0 ? b.view.xMin : b.view.yMin;
  const float room = (axis == 0 ? b.content.width() - b.view.width() : b.content.height() - b.view.height());
  // The inverse of NormalizedPosition: v = 0.25 with 200 of room puts the content's low edge 50
  // before the view's.
  const float wantMin = vMin - v * room;
  const float move = wantMin - cMin;
  if (std::fabs(move) < 1e-4f) return;
  Vector2 d(0.0f);
  d[axis] = move;
  // Set by code: whatever the axis switches say.
  content->anchoredPosition += d / ContentParentScale();
  // Otherwise leftover inertia would carry the content away from the position just set.
  velocity[axis] = 0.0f;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  velocity = Vector2(0.0f);
  pointerStart_ = e.pressPosition;  // the content stays under the finger from the press on
  contentStart_ = content->anchoredPosition;
}

// Places the content from the drag's start on each event instead of adding steps, so distance lost
// at an edge is not forgotten and the pointer retraces the same path on its way back.
void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 delta = e.position - pointerStart_;  // screen pixels since the drag began
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // Back to the start, then to the pointer, then bounded.
  content->anchoredPosition = contentStart_;
  // Must be measured after the reset, since Offset applies the whole delta since the press.
  const Bounds b = GetBounds();
  const Vector2 off = Offset(b, delta);
  Vector2 pos = delta + off;
  // delta + off sits exactly on the edge; subtracting the damped offset lets part of the pull
  // through. Pulled 100 too far in a view of 200, off is -100 and the content ends about 43 past
  // the edge.
  if (movementType == MovementType::Elastic) {
    if (off.x != 0) pos.x -= RubberDelta(off.x, b.view.width());
    if (off.y != 0) pos.y -= RubberDelta(off.y, b.view.height());
  }
  MoveContent(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = Vector2(0.0f);
  // Forces a fresh sample after enabling again, so a jump made in between is not taken for drag
  // speed.
  hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Unscaled time keeps scrolling alive while the game's time scale is zero.
  const float dt = Time::unscaledDeltaTime;
  if (dt > 0.0f) {
    const Bounds b = GetBounds();
    const Vector2 off = Offset(b, Vector2(0.0f));
    if (!dragging_ && (off != Vector2(0.0f) || velocity != Vector2(0.0f))) {
      Vector2 move(0.0f);
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && off[axis] != 0.0f) {
          float speed = velocity[axis];
          // Runs from 0 to the remaining offset because the bounds are measured anew each frame;
          // only the speed carries over.
          float step = SmoothDamp(0.0f, off[axis], speed, elasticity, dt);
          if (std::fabs(off[axis] - step) < 0.05f) {  // close enough: settle exactly on the edge
            step = off[axis];
            speed = 0.0f;
          }
          velocity[axis] = speed;
          move[axis] = step;
        } else if (inertia) {
          // The rate is the share of speed left after one second, so the slowdown does not depend
          // on frame rate: at 0.25, half a second leaves half.
          velocity[axis] *= std::pow(decelerationRate, dt);
          // Exponential decay never reaches zero by itself, so below 1 pixel per second it is cut
          // off.
          if (std::fabs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
          move[axis] = velocity[axis] * dt;
        } else {
          velocity[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        // `b` predates the move, so the planned move is passed in. An axis that hits an edge stops
        // there and loses its speed.
        const Vector2 o2 = Offset(b, move);
        move += o2;
        for (int axis = 0; axis < 2; ++axis)
          if (o2[axis] != 0.0f) velocity[axis] = 0.0f;
      }
      MoveContent(move);
    }
    if (dragging_ && inertia && hasPrev_) {
      const Vector2 v = (ContentScreenPosition() - prevPosition_) / dt;
      // Blends in the newest speed gradually: 20% at dt = 0.02, and fully from 0.1 seconds on.
      // Holding still before letting go therefore fades the throw.
      velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10.0f));
    }
  }
  // Taken after this frame's own move, so the next difference holds what drag events did in
  // between.
  prevPosition_ = ContentScreenPosition();
  hasPrev_ = true;
  const Vector2 n = normalizedPosition();
  // While lastNormalized_ is (-1, -1) there is nothing to compare with and no event fires; the
  // small threshold keeps rounding noise from firing one.
  if (lastNormalized_ != Vector2(-1.0f) && glm::any(glm::greaterThan(glm::abs(n - lastNormalized_), Vector2(1e-5f))))
    onValueChanged.Invoke(n);
  lastNormalized_ = n;
}

void ScrollRect::Load(const nlohmann::json& entry, PrefabContext& context) {
  GameObject* o = nullptr;
  if (context.ReadObject(entry, "content", o)) content = o->GetComponent<RectTransform>();
  if (context.ReadObject(entry, "viewport", o)) viewport = o->GetComponent<RectTransform>();
  context.Read(entry, "horizontal", horizontal);
  context.Read(entry, "vertical", vertical);
  std::string s;
  if (context.Read(entry, "movementType", s)) {
    if (s == "elastic") movementType = MovementType::Elastic;
    else if (s == "clamped") movementType = MovementType::Clamped;
    else if (s == "unrestricted") movementType = MovementType::Unrestricted;
    else context.Error("ScrollRect \"movementType\" must be \"elastic\", \"clamped\" or \"unrestricted\"");
  }
  context.Read(entry, "elasticity", elasticity);
  context.Read(entry, "inertia", inertia);
  context.Read(entry, "decelerationRate", decelerationRate);
}

}  // namespace engine::ui
