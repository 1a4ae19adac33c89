// Builders for the small solid shapes: digit glyphs, the car, the heart and the gem.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/MeshBuilders.hpp"
#include "render/BuilderUtil.hpp"

namespace engine {

using namespace builder;

namespace {

// The cross product gives the normal for the order a, b, c. If it points back toward `inside` as
// seen from the triangle's centroid, swapping b and c reverses the winding, so callers may pass
// the corners in either order.
void AddTriangleAwayFrom(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                         const glm::vec3& inside, const glm::vec4& color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  AddFlatTriangle(m, a, b, c, color);
}

// Solid with a bottom quad and a top quad, corners in the same order round both:
// (-x, -z), (+x, -z), (+x, +z), (-x, +z). Flat faces.
void AddHexahedron(MeshData& m, const glm::vec3 (&b)[4], const glm::vec3 (&t)[4],
                   const glm::vec4& color) {
  // The mean of the eight corners serves as the inside point. It lies within any convex block,
  // which is what lets every face be turned outward by the same test.
  glm::vec3 inside(0.0f);
  for (int i = 0; i < 4; ++i) inside += b[i] + t[i];
  inside /= 8.0f;
  AddFaceAwayFrom(m, b[0], b[1], b[2], b[3], inside, color);
  AddFaceAwayFrom(m, t[0], t[1], t[2], t[3], inside, color);
  // Each side joins bottom edge i-j to the top edge above it, with j wrapping from 3 to 0. This
  // only works if both quads list their corners in the same order.
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    AddFaceAwayFrom(m, b[i], b[j], t[j], t[i], inside, color);
  }
}

// Box-like block: bottom at y0 with half width bx and z in [bz0, bz1], top at y1 with half width
// tx and z in [tz0, tz1] (a sloped nose or windscreen comes from the top being shorter).
void AddBlock(MeshData& m, float y0, float bx, float bz0, float bz1, float y1, float tx,
              float tz0, float tz1, const glm::vec4& color, float cx = 0.0f) {
  // Corners follow the order AddHexahedron expects. cx moves the whole block sideways, while the z
  // ranges are absolute.
  const glm::vec3 b[4] = {{cx - bx, y0, bz0}, {cx + bx, y0, bz0}, {cx + bx, y0, bz1},
                          {cx - bx, y0, bz1}};
  const glm::vec3 t[4] = {{cx - tx, y1, tz0}, {cx + tx, y1, tz0}, {cx + tx, y1, tz1},
                          {cx - tx, y1, tz1}};
  AddHexahedron(m, b, t, color);
}

}  // namespace

// ---------------------------------------------------------------- digits

int DigitSegments(int digit) {
  // a=1 top, b=2 top right, c=4 bottom right, d=8 bottom, e=16 bottom left, f=32 top left,
  // g=64 middle
  static const int kMasks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // A number outside 0..9 has no segments, so BuildDigit returns an empty mesh for it.
  return digit >= 0 && digit <= 9 ? kMasks[digit] : 0;
}

// Builds a seven-segment glyph whose box starts at x = 0, y = 0. Each lit segment is a separate
// extruded bar.
MeshData BuildDigit(const DigitParams& p) {
  MeshData m;
  // s is half a stroke and g a small cut at each segment end, so neighbours do not touch. With
  // stroke 0.2, g is 0.024, and the two right-hand bars are 0.048 apart at mid height.
  const float s = p.stroke * 0.5f, g = p.stroke * 0.12f;
  const float W = p.width, H = p.height;
  // Centre lines are set in by half a stroke so the outer edges land on the box. With height 2 and
  // stroke 0.2, yt is 1.9 and the top bar reaches exactly 2.0.
  const float xl = s, xr = W - s, yb = s, ym = H * 0.5f, yt = H - s;
  auto horizontal = [&](float y) {
    float x0 = xl + g, x1 = xr - g;
    // A hexagon: a bar with pointed ends. The points slope at 45 degrees, so the ends of
    // horizontal and vertical bars run parallel where they meet at a corner.
    std::vector<glm::vec2> o = {{x0, y}, {x0 + s, y + s}, {x1 - s, y + s},
                                {x1, y}, {x1 - s, y - s}, {x0 + s, y - s}};
    ExtrudeOutline(m, o, {(x0 + x1) * 0.5f, y}, p.depth, p.color);
  };
  auto vertical = [&](float x, float y0, float y1) {
    // y0 and y1 are copies, so trimming them here does not alter the caller's values.
    y0 += g;
    y1 -= g;
    std::vector<glm::vec2> o = {{x, y0}, {x + s, y0 + s}, {x + s, y1 - s},
                                {x, y1}, {x - s, y1 - s}, {x - s, y0 + s}};
    ExtrudeOutline(m, o, {x, (y0 + y1) * 0.5f}, p.depth, p.color);
  };
  const int mask = DigitSegments(p.digit);
  if (mask & 0x01) horizontal(yt);
  if (mask & 0x02) vertical(xr, ym, yt);
  if (mask & 0x04) vertical(xr, yb, ym);
  if (mask & 0x08) horizontal(yb);
  if (mask & 0x10) vertical(xl, yb, ym);
  if (mask & 0x20) vertical(xl, ym, yt);
  if (mask & 0x40) horizontal(ym);
  return m;
}

// The middle of the glyph's box, not of its lit segments, so every digit of one size is centred
// alike.
glm::vec3 DigitCentre(const DigitParams& p) { return {p.width * 0.5f, p.height * 0.5f, 0.0f}; }
// The step from one digit's origin to the next: width 0.6 with spacing 0.1 moves 0.7 along x.
glm::vec3 DigitAdvance(const DigitParams& p) { return {p.width + p.spacing, 0.0f, 0.0f}; }

// Starts from the struct's own defaults and hands each one in as the fallback for its key.
DigitParams DigitParams::FromJson(const nlohmann::json& j) {
  DigitParams p;
  p.digit = Int(j, "digit", p.digit);
  p.height = Num(j, "height", p.height);
  p.width = Num(j, "width", p.width);
  p.stroke = Num(j, "stroke", p.stroke);
  p.depth = Num(j, "depth", p.depth);
  p.spacing = Num(j, "spacing", p.spacing);
  p.color = Colour(j, "color", p.color);
  return p;
}

// ---------------------------------------------------------------- car

namespace {
// Proportions of one cabin style, kept as fractions so that a style fits a car of any size.
// Positive positions along the length lie toward the nose, and the roof insets are fractions of
// the length too.
struct CabinShape {
  float hullTop;               // fraction of height
  float cabinRear, cabinFront; // fractions of length from the middle (-0.5 .. 0.5)
  float roofRear, roofFront;   // how far the roof is set in from the cabin's ends
  float noseDrop;              // fraction of length the bonnet slopes over
};
// Coupe shares the default label, so a style without its own case gets the coupe's proportions.
CabinShape ShapeOf(CabinStyle style) {
  switch (style) {
    case CabinStyle::Hatch: return {0.55f, -0.44f, 0.14f, 0.04f, 0.18f, 0.12f};
    case CabinStyle::Pickup: return {0.56f, -0.06f, 0.24f, 0.03f, 0.10f, 0.10f};
    case CabinStyle::Super: return {0.46f, -0.24f, 0.20f, 0.14f, 0.20f, 0.22f};
    case CabinStyle::Coupe:
    default: return {0.52f, -0.30f, 0.16f, 0.12f, 0.14f, 0.16f};
  }
}
}  // namespace

// Indices 0 and 1 are the front wheels, 2 and 3 the rear; even ones are on the -x side. Index 3
// therefore sits at +x and -0.32 of the length. The height equals the radius, so tyres rest on y =
// 0.
glm::vec3 CarWheelCentre(const CarParams& p, int index) {
  const float x = p.width * 0.5f - p.wheelWidth * 0.35f;
  const float z = p.length * 0.32f;
  const bool left = index % 2 == 0, front = index < 2;
  return {left ? -x : x, p.wheelRadius, front ? z : -z};
}

// Assembles the body from blocks in car space: ground at y = 0, nose toward +z, x = 0 down the
// middle. Body-coloured panels go to `paint`, glass, lamps and dark fittings to `trim`, so that
// p.part can ask for either alone. The hull and cabin limits worked out first place everything
// added after them.
MeshData BuildCarBody(const CarParams& p) {
  MeshData paint, trim;
  const CabinShape s = ShapeOf(p.style);
  const float L = p.length, W = p.width, H = p.height;
  const float y0 = p.wheelRadius * 0.55f;
  // The lower limit keeps some hull height when large wheels push y0 up. With height 1, hullTop
  // 0.52 and wheel radius 0.3, y0 is 0.165 and y1 is 0.52, so the limit is not needed.
  const float y1 = std::max(y0 + 0.01f, H * s.hullTop);
  const float hz = L * 0.5f, hx = W * 0.5f;
  const glm::vec4 dark(0.12f, 0.12f, 0.13f, 1.0f), shade(0.38f, 0.38f, 0.38f, 1.0f);
  const glm::vec4 head(1.0f, 0.95f, 0.75f, 1.0f), tail(1.0f, 0.12f, 0.18f, 1.0f);
  // An axis-aligned box: x about cx with half width hxw, y from ya to yb, z from za to zb.
  auto box = [](MeshData& m, float cx, float hxw, float ya, float yb, float za, float zb, const glm::vec4& c) {
    AddBlock(m, ya, hxw, za, zb, yb, hxw, za, zb, c, cx);
  };
  // Hull: full footprint below, bonnet sloping down toward the nose, a slight tuck at the back.
  AddBlock(paint, y0, hx, -hz, hz, y1, hx * 0.94f, -hz + L * 0.03f, hz - L * s.noseDrop, p.bodyColor);
  // Nose wedge under the sloped bonnet, so the front reads as a bumper rather than a ramp.
  AddBlock(paint, y0, hx * 0.98f, hz - L * s.noseDrop, hz + L * 0.015f, y0 + (y1 - y0) * 0.55f,
           hx * 0.96f, hz - L * s.noseDrop, hz, p.bodyColor);
  // Cabin glass, then a roof panel in the body colour over it. Shift and stretch move the cabin
  // along the hull but keep it on it.
  const float mid = (s.cabinRear + s.cabinFront) * 0.5f + p.cabinShift;
  // The stretch factor stops at 0.3, so zero or negative input cannot collapse the cabin or turn
  // it inside out. A coupe runs from -0.30 to 0.16, which gives half = 0.23 at stretch 1.
  const float half = (s.cabinFront - s.cabinRear) * 0.5f * std::max(0.3f, p.cabinStretch);
  // Each end is limited on its own, so a large shift shortens the cabin. A coupe shifted by 0.3
  // would span 0.0 to 0.46 of the length and is cut at 0.40.
  const float cz0 = L * std::max(-0.47f, mid - half), cz1 = L * std::min(0.40f, mid + half);
  // The roof keeps at least 5% of the length however short the cabin gets. For an unshifted coupe
  // of length 4, cz0 is -1.2 and cz1 0.64, so the roof runs from -0.72 to 0.08.
  const float rz0 = cz0 + L * s.roofRear, rz1 = std::max(rz0 + L * 0.05f, cz1 - L * s.roofFront);
  // The glass stops 7% of the height below the top, and the roof panel fills the rest up to H.
  const float roofY = H - H * 0.07f;
  AddBlock(trim, y1, hx * 0.86f, cz0, cz1, roofY, hx * 0.70f, rz0, rz1, p.glassColor);
  AddBlock(paint, roofY, hx * 0.72f, rz0 - L * 0.01f, rz1 + L * 0.01f, H, hx * 0.70f, rz0, rz1, p.bodyColor);
  // Decided by where the cabin ends, not by the style. An unshifted hatch starts at -0.44 of the
  // length, behind the -0.40 limit; a coupe at -0.30 does not, but a shift backward can take it
  // there.
  const bool hatchBack = cz0 < -hz + L * 0.1f;  // the cabin runs to the tail: no boot lid
  // The level part of the bonnet, from the cabin's front to the start of the slope. A cabin far
  // forward can make bonnet1 smaller than bonnet0, so the parts placed on it test the gap first.
  const float bonnet0 = cz1, bonnet1 = hz - L * s.noseDrop;

  // Lights. Head lamps on the nose, tail lamps high on the back.
  const float ly = y0 + (y1 - y0) * 0.55f;
  // Just beyond the hull at both ends, so lamp faces do not coincide with the paint. The front
  // value also clears the nose wedge, which reaches 1.5% of the length past hz against 1.8% here.
  const float front = hz + L * 0.018f, back = -hz - L * 0.012f;
  for (int side = -1; side <= 1; side += 2) {
    const float x = side * hx * 0.62f;
    switch (p.lights) {
      case CarLights::Round: {
        CylinderParams c;
        c.axis = 'z';
        c.segments = 10;
        // The second limit ties the lamp to the hull's side height, so a wide, low car does not
        // get lamps taller than its hull.
        c.radius = std::min(W * 0.09f, (y1 - y0) * 0.5f);
        c.height = L * 0.03f;
        c.centre = {x, ly, hz};
        c.color = head;
        trim.Append(BuildCylinder(c));
        c.centre = {x, y1 - H * 0.05f, -hz + L * 0.005f};
        // The same parameters are reused for the tail lamp, which keeps the axis, segments and
        // depth but has 80% of the radius.
        c.radius *= 0.8f;
        c.color = tail;
        trim.Append(BuildCylinder(c));
        break;
      }
      // Only head lamps here: the rear band spans both sides and is added once after the loop.
      case CarLights::Slim:
        box(trim, side * hx * 0.66f, W * 0.17f, ly + H * 0.03f, ly + H * 0.055f, hz - L * 0.02f, front, head);
        break;
      case CarLights::Quad:
        for (int k = 0; k < 2; ++k) {
          // Places the pair at 0.42 and 0.76 of the half width on each side.
          const float qx = side * hx * (0.42f + 0.34f * k);
          box(trim, qx, W * 0.07f, ly - H * 0.03f, ly + H * 0.03f, hz - L * 0.02f, front, head);
          box(trim, qx, W * 0.07f, y1 - H * 0.08f, y1 - H * 0.015f, back, -hz + L * 0.03f, tail);
        }
        break;
      case CarLights::Block:
      default:
        box(trim, x, W * 0.11f, ly - H * 0.035f, ly + H * 0.035f, hz - L * 0.02f, hz + L * 0.025f, head);
        box(trim, x, W * 0.12f, y1 - H * 0.08f, y1 - H * 0.01f, back, -hz + L * 0.03f, tail);
        break;
    }
  }
  // Slim lamps run as one red band across the back.
  if (p.lights == CarLights::Slim)
    box(trim, 0.0f, hx * 0.9f, y1 - H * 0.06f, y1 - H * 0.02f, back, -hz + L * 0.03f, tail);

  // Spoiler. On a hatch it sits on the roof's rear edge; on the others on the boot.
  CarSpoiler spoiler = p.spoiler;
  // StyleDefault must be settled before the switch, which has no case for it: a Super gets a wing,
  // the other styles nothing.
  if (spoiler == CarSpoiler::StyleDefault) spoiler = p.style == CabinStyle::Super ? CarSpoiler::Wing : CarSpoiler::None;
  // Used by the lip and the ducktail. The wings ignore it and stand on the hull top at the tail,
  // even on a hatch.
  const float sy = hatchBack ? H : y1, sz = hatchBack ? rz0 : -hz;
  switch (spoiler) {
    case CarSpoiler::Lip:
      AddBlock(paint, sy - H * 0.01f, hx * 0.85f, sz - L * 0.015f, sz + L * 0.07f, sy + H * 0.05f, hx * 0.85f,
               sz - L * 0.035f, sz + L * 0.02f, p.bodyColor);
      break;
    case CarSpoiler::Ducktail:
      AddBlock(paint, sy, hx * 0.94f, sz + L * 0.01f, sz + L * 0.14f, sy + H * 0.09f, hx * 0.94f, sz, sz + L * 0.05f,
               p.bodyColor);
      break;
    case CarSpoiler::Wing:
    case CarSpoiler::TallWing: {
      // A tall wing stays at least 2% of the height above the roof. With H 1.2 and y1 0.624, the
      // hull-based value is 1.104, so 1.224 is used.
      const float top = spoiler == CarSpoiler::Wing ? y1 + H * 0.22f : std::max(H * 1.02f, y1 + H * 0.4f);
      const bool painted = spoiler == CarSpoiler::Wing;  // a tall wing stands on dark struts
      for (int side = -1; side <= 1; side += 2)
        box(painted ? paint : trim, side * hx * 0.55f, W * 0.025f, y1, top, -hz + L * 0.05f, -hz + L * 0.09f,
            painted ? p.bodyColor : dark);
      AddBlock(paint, top, hx * 0.98f, -hz + L * 0.01f, -hz + L * 0.13f, top + H * 0.05f, hx * 0.98f, -hz,
               -hz + L * 0.11f, p.bodyColor);
      if (spoiler == CarSpoiler::TallWing)  // end plates
        for (int side = -1; side <= 1; side += 2)
          box(trim, side * hx * 0.99f, W * 0.012f, top - H * 0.06f, top + H * 0.09f, -hz - L * 0.005f,
              -hz + L * 0.14f, dark);
      break;
    }
    default:
      break;
  }

  // Roof.
  const float rw = hx * 0.62f;
  // Roof fittings take their extent from rz0 and rz1, so they follow the cabin when it is shifted
  // or stretched.
  switch (p.roof) {
    case CarRoof::Rack:
      for (int side = -1; side <= 1; side += 2) box(trim, side * rw, W * 0.02f, H, H + H * 0.07f, rz0, rz1, dark);
      for (int k = 0; k < 3; ++k) {
        // Cross bars at 15%, 50% and 85% of the roof's length.
        const float z = rz0 + (rz1 - rz0) * (0.15f + 0.35f * k);
        box(trim, 0.0f, rw, H + H * 0.05f, H + H * 0.08f, z - L * 0.012f, z + L * 0.012f, dark);
      }
      break;
    case CarRoof::Rails:
      for (int side = -1; side <= 1; side += 2)
        box(trim, side * rw, W * 0.015f, H, H + H * 0.05f, rz0 + L * 0.01f, rz1 - L * 0.01f, dark);
      break;
    case CarRoof::LightBar:
      box(trim, 0.0f, hx * 0.7f, H, H + H * 0.09f, rz1 - L * 0.05f, rz1 - L * 0.01f, dark);
      // Lamp centres fall at about -0.52, -0.17, 0.17 and 0.52 of the half width, even about the
      // middle. Each lamp starts at the bar's front face and stands out from it.
      for (int k = 0; k < 4; ++k)
        box(trim, hx * (-0.52f + 0.347f * k), W * 0.05f, H + H * 0.015f, H + H * 0.075f, rz1 - L * 0.01f,
            rz1 + L * 0.003f, head);
      break;
    case CarRoof::Scoop:
      AddBlock(paint, H - H * 0.01f, hx * 0.26f, rz0 + L * 0.02f, rz0 + (rz1 - rz0) * 0.7f, H + H * 0.12f, hx * 0.22f,
               rz0 + L * 0.02f, rz0 + (rz1 - rz0) * 0.55f, p.bodyColor);
      box(trim, 0.0f, hx * 0.2f, H + H * 0.01f, H + H * 0.1f, rz0 + (rz1 - rz0) * 0.55f,
          rz0 + (rz1 - rz0) * 0.57f, dark);
      break;
    default:
      break;
  }

  // Skipped when the level bonnet is under 10% of the length. A hatch whose cabin is pushed to the
  // 0.40 limit has bonnet1 at 0.38, so the gap is negative and no scoop is built.
  if (p.bonnetScoop && bonnet1 - bonnet0 > L * 0.1f) {
    const float z0 = bonnet0 + (bonnet1 - bonnet0) * 0.2f, z1 = bonnet0 + (bonnet1 - bonnet0) * 0.8f;
    AddBlock(paint, y1 - H * 0.01f, hx * 0.28f, z0, z1, y1 + H * 0.09f, hx * 0.24f, z0, z1 - L * 0.04f, p.bodyColor);
    box(trim, 0.0f, hx * 0.2f, y1 + H * 0.01f, y1 + H * 0.075f, z1 - L * 0.04f, z1 - L * 0.03f, dark);
  }
  if (p.stripes) {
    // The stripes' thickness lifts their upper face clear of the panel beneath; at the same height
    // the two would flicker. They go into `paint` although their grey is not the body colour.
    const float t = H * 0.012f;
    for (int side = -1; side <= 1; side += 2) {
      const float x = side * W * 0.085f, w = W * 0.035f;
      // The stripe is laid in separate pieces on the bonnet, roof and boot. The bonnet piece is
      // left out when there is no level bonnet, and the boot piece when the cabin reaches the
      // tail.
      if (bonnet1 > bonnet0) box(paint, x, w, y1, y1 + t, bonnet0, bonnet1, shade);
      box(paint, x, w, H, H + t, rz0, rz1, shade);
      if (!hatchBack) box(paint, x, w, y1, y1 + t, -hz + L * 0.03f, cz0, shade);
    }
  }
  const float wz = L * 0.32f;  // wheel centres along z, as CarWheelCentre
  // Skirts stop 1.2 wheel radii short of each wheel centre, which leaves the tyres clear.
  if (p.skirts)
    for (int side = -1; side <= 1; side += 2)
      box(trim, side * (hx + W * 0.005f), W * 0.02f, y0, y0 + H * 0.07f, -wz + p.wheelRadius * 1.2f,
          wz - p.wheelRadius * 1.2f, dark);
  if (p.flares)
    for (int side = -1; side <= 1; side += 2)
      for (int end = -1; end <= 1; end += 2) {
        // The arch spans from inside the hull to beyond its side, so it has no visible gap. With
        // hx 0.9 and wheel width 0.2, it runs from 0.765 to 1.04, centred at 0.9025.
        const float outer = hx + p.wheelWidth * 0.7f, inner = hx * 0.85f;
        const float r = p.wheelRadius;
        AddBlock(paint, r * 0.95f, (outer - inner) * 0.5f, end * wz - r * 1.35f, end * wz + r * 1.35f,
                 std::min(y1, r * 1.5f), (outer - inner) * 0.5f, end * wz - r * 1.0f, end * wz + r * 1.0f,
                 p.bodyColor, side * (inner + outer) * 0.5f);
      }
  if (p.bullBar) {
    // Starts 3% of the length ahead of the hull, past the head lamps, of which the block type
    // reaches furthest at 2.5%.
    const float z0 = hz + L * 0.03f, z1 = hz + L * 0.055f;
    for (int side = -1; side <= 1; side += 2) box(trim, side * hx * 0.55f, W * 0.025f, y0, y1 + H * 0.02f, z0, z1, dark);
    box(trim, 0.0f, hx * 0.8f, y0 + (y1 - y0) * 0.75f, y0 + (y1 - y0) * 0.75f + H * 0.04f, z0, z1, dark);
    box(trim, 0.0f, hx * 0.6f, y0 + H * 0.02f, y0 + H * 0.06f, z0, z1, dark);
  }
  // The bed needs more than 20% of the length behind the cab. A standard pickup cab starts at
  // -0.06, well ahead of the -0.30 limit; shifted by -0.3 it starts at -0.36 and gets no bed.
  if (p.style == CabinStyle::Pickup && cz0 > -hz + L * 0.2f) {
    // Bed rails behind the cab, and the lid over them when it has one.
    for (int side = -1; side <= 1; side += 2)
      box(paint, side * (hx * 0.94f - W * 0.04f), W * 0.04f, y1, y1 + H * 0.12f, -hz + L * 0.03f, cz0, p.bodyColor);
    box(paint, 0.0f, hx * 0.94f, y1, y1 + H * 0.12f, -hz + L * 0.03f, -hz + L * 0.07f, p.bodyColor);
    if (p.bedCover) box(paint, 0.0f, hx * 0.94f, y1 + H * 0.11f, y1 + H * 0.135f, -hz + L * 0.03f, cz0, p.bodyColor);
  }
  // Both meshes are built in full whichever is asked for. For the whole body, trim is appended
  // after paint, so its indices follow the paint's.
  switch (p.part) {
    case CarParams::Part::Paint: return paint;
    case CarParams::Part::Trim: return trim;
    case CarParams::Part::All:
    default: paint.Append(trim); return paint;
  }
}

// Puts all four wheels into one mesh in the same car space as BuildCarBody, so the two line up
// without an offset.
MeshData BuildCarWheels(const CarParams& p) {
  MeshData m;
  const glm::vec4 tyre(0.10f, 0.10f, 0.12f, 1.0f), hub(0.75f, 0.78f, 0.82f, 1.0f);
  for (int i = 0; i < 4; ++i) {
    glm::vec3 c = CarWheelCentre(p, i);
    CylinderParams t;
    t.radius = p.wheelRadius;
    t.height = p.wheelWidth;
    t.segments = p.wheelSegments;
    t.axis = 'x';
    t.centre = c;
    t.color = tyre;
    m.Append(BuildCylinder(t));
    // Copying the tyre keeps the hub on the same centre and axis. It is narrower in radius but 12%
    // wider, so its caps show on both faces of the tyre.
    CylinderParams h = t;
    h.radius = p.wheelRadius * 0.55f;
    h.height = p.wheelWidth * 1.12f;
    // Half the tyre's segments, but at least 6: 16 gives 8, while 10 gives 6 instead of 5.
    h.segments = std::max(6, p.wheelSegments / 2);
    h.color = hub;
    m.Append(BuildCylinder(h));
  }
  return m;
}

namespace {
// The value named by j[key] in `names`, or `def` for a missing or unknown name.
template <class E, size_t N>
E Named(const nlohmann::json& j, const char* key, const std::pair<const char*, E> (&names)[N], E def) {
  const std::string name = Str(j, key, "");
  // Names must match exactly, including case. The first match wins.
  for (const auto& [n, e] : names)
    if (name == n) return e;
  return def;
}
}  // namespace

CarParams CarParams::FromJson(const nlohmann::json& j) {
  CarParams p;
  p.length = Num(j, "length", p.length);
  p.width = Num(j, "width", p.width);
  p.height = Num(j, "height", p.height);
  static const std::pair<const char*, CabinStyle> styles[] = {
      {"hatch", CabinStyle::Hatch}, {"pickup", CabinStyle::Pickup}, {"super", CabinStyle::Super}};
  // Coupe is not in the table and is reached as the fallback, so a misspelt style also gives a
  // coupe without an error. Block lights, the plain roof and the whole-body part work the same
  // way.
  p.style = Named(j, "style", styles, CabinStyle::Coupe);
  p.cabinShift = Num(j, "cabinShift", p.cabinShift);
  p.cabinStretch = Num(j, "cabinStretch", p.cabinStretch);
  static const std::pair<const char*, CarSpoiler> spoilers[] = {{"none", CarSpoiler::None},
                                                                {"lip", CarSpoiler::Lip},
                                                                {"ducktail", CarSpoiler::Ducktail},
                                                                {"wing", CarSpoiler::Wing},
                                                                {"tallWing", CarSpoiler::TallWing}};
  // An unlisted name leaves the choice to the style, whereas "none" also removes the wing a Super
  // would get.
  p.spoiler = Named(j, "spoiler", spoilers, CarSpoiler::StyleDefault);
  static const std::pair<const char*, CarLights> lights[] = {
      {"round", CarLights::Round}, {"slim", CarLights::Slim}, {"quad", CarLights::Quad}};
  p.lights = Named(j, "lights", lights, CarLights::Block);
  static const std::pair<const char*, CarRoof> roofs[] = {
      {"rack", CarRoof::Rack}, {"lightBar", CarRoof::LightBar}, {"scoop", CarRoof::Scoop}, {"rails", CarRoof::Rails}};
  p.roof = Named(j, "roof", roofs, CarRoof::Plain);
  p.bonnetScoop = Bool(j, "bonnetScoop", p.bonnetScoop);
  p.stripes = Bool(j, "stripes", p.stripes);
  p.skirts = Bool(j, "skirts", p.skirts);
  p.flares = Bool(j, "flares", p.flares);
  p.bullBar = Bool(j, "bullBar", p.bullBar);
  p.bedCover = Bool(j, "bedCover", p.bedCover);
  static const std::pair<const char*, CarParams::Part> parts[] = {{"paint", CarParams::Part::Paint},
                                                                  {"trim", CarParams::Part::Trim}};
  p.part = Named(j, "part", parts, CarParams::Part::All);
  p.wheelRadius = Num(j, "wheelRadius", p.wheelRadius);
  p.wheelWidth = Num(j, "wheelWidth", p.wheelWidth);
  p.wheelSegments = Int(j, "wheelSegments", p.wheelSegments);
  // "bodyColor" comes first, then "color", then the default, because the inner call supplies the
  // fallback of the outer one.
  p.bodyColor = Colour(j, "bodyColor", Colour(j, "color", p.bodyColor));
  p.glassColor = Colour(j, "glassColor", p.glassColor);
  return p;
}

// ---------------------------------------------------------------- heart, gem

MeshData BuildHeart(const HeartParams& p) {
  MeshData m;
  // At least 12 points, so that a small segment count still gives a recognisable outline.
  const int n = std::max(12, p.segments);
  std::vector<glm::vec2> outline;
  outline.reserve(n);
  // Point 0 is the cusp, at y = 5 in curve units; half way round, t = pi gives the lower tip at y
  // = -17.
  for (int i = 0; i < n; ++i) {
    float t = 2.0f * kPi * i / n;
    float s = std::sin(t);
    outline.push_back({16.0f * s * s * s,
                       13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) -
                           std::cos(4 * t)});
  }
  // The classic curve spans y in [-17, ~12]; centre it and scale it to the requested height.
  float ymin = 1e9f, ymax = -1e9f;
  for (auto& q : outline) ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
  // Measured from the sampled points, since few segments may miss the curve's true top. With y
  // from -17 to 12 and size 2, scale is about 0.069 and mid is -2.5. The same scale applies to x,
  // so size sets the height and the width follows.
  const float scale = p.size / (ymax - ymin), mid = (ymin + ymax) * 0.5f;
  for (auto& q : outline) q = glm::vec2(q.x, q.y - mid) * scale;
  // The fan hub sits a little below the cusp, where it sees the whole outline.
  ExtrudeOutline(m, outline, {0.0f, (-2.0f - mid) * scale}, p.depth, p.color);
  return m;
}

HeartParams HeartParams::FromJson(const nlohmann::json& j) {
  HeartParams p;
  p.size = Num(j, "size", p.size);
  p.depth = Num(j, "depth", p.depth);
  p.segments = Int(j, "segments", p.segments);
  p.color = Colour(j, "color", p.color);
  return p;
}

// A gem with its widest ring at y = 0, a point below and a flat table above. Each side adds a
// sloping crown face, a triangle down to the point and a slice of the table.
MeshData BuildDiamond(const DiamondParams& p) {
  MeshData m;
  const int n = std::max(3, p.sides);
  const glm::vec3 inside(0.0f);
  const glm::vec3 apex(0, -p.pavilionHeight, 0), top(0, p.crownHeight, 0);
  // ring(n) comes back to the angle of ring(0), so the last side closes the solid without wrapping
  // the index.
  auto ring = [&](int i, float r, float y) {
    float a = 2.0f * kPi * i / n;
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int i = 0; i < n; ++i) {
    glm::vec3 g0 = ring(i, p.radius, 0), g1 = ring(i + 1, p.radius, 0);
    glm::vec3 t0 = ring(i, p.radius * p.tableRatio, p.crownHeight);
    glm::vec3 t1 = ring(i + 1, p.radius * p.tableRatio, p.crownHeight);
    AddFaceAwayFrom(m, g0, g1, t1, t0, inside, p.color);
    AddTriangleAwayFrom(m, g0, g1, apex, inside, p.color);
    // The inside point is lowered by 1 because with crownHeight 0 the table would pass through the
    // origin, and the facing test would have no side to choose.
    AddTriangleAwayFrom(m, t0, t1, top, inside - glm::vec3(0, 1, 0), p.color);
  }
  return m;
}

DiamondParams DiamondParams::FromJson(const nlohmann::json& j) {
  DiamondParams p;
  p.radius = Num(j, "radius", p.radius);
  p.crownHeight = Num(j, "crownHeight", p.crownHeight);
  p.pavilionHeight = Num(j, "pavilionHeight", p.pavilionHeight);
  p.tableRatio = Num(j, "tableRatio", p.tableRatio);
  p.sides = Int(j, "sides", p.sides);
  p.color = Colour(j, "color", p.color);
  return p;
}

}  // namespace engine
