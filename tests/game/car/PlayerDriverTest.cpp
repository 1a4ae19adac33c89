// The driver on roads drawn here, with nothing of the game behind them: it sees only the view a
// player has (the car's pose, the walls the eye meets, the pieces' ends) and must still take each
// kind of bend: hold as it comes abeam, let go with the nose along the road out, and not hold
// again for a bend it has left.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "driver/PlayerDriver.hpp"

namespace {

constexpr float kDeg = 3.14159265358979323846f / 180.0f;
constexpr float kRadius = 2.5f, kHalfRoad = 0.9f;

glm::vec2 Dir(float yaw) { return {std::sin(yaw * kDeg), std::cos(yaw * kDeg)}; }  // 0: +z, 90: +x
glm::vec3 World(const glm::vec2& p) { return {p.x, 0.0f, p.y}; }
float Bearing(const glm::vec2& v) { return std::atan2(v.x, v.y) / kDeg; }
float Wrap(float a) {
  a = std::fmod(a, 360.0f);
  return a < -180.0f ? a + 360.0f : a >= 180.0f ? a - 360.0f : a;
}

// A straight piece, one bend piece and a straight piece, laid from the origin along +z, with
// walls 0.9 each side of the line (a bend's walls in 7.5 degree faces, as the game's are), and a
// far piece whose line touches the bend's circle a quarter of the way round.
struct Road {
  struct Segment {
    glm::vec2 a, b;
  };
  std::vector<Segment> walls;
  std::vector<PlayerView::Piece> pieces;
  glm::vec2 centre{0.0f}, arcStart{0.0f};
  float side = 1.0f;  // +1 right, -1 left
  float angle = 0.0f, exitYaw = 0.0f;

  Road(float bendAngle, bool right) : side(right ? 1.0f : -1.0f), angle(bendAngle) {
    const float lead = bendAngle > 180.0f ? 2.0f * kRadius : 0.0f;  // loops have one at each end
    glm::vec2 at(0.0f);
    float yaw = 0.0f;
    auto piece = [&](const glm::vec2& from, float fromYaw) {
      pieces.push_back({{World(from), World(Dir(fromYaw))}, {World(at), World(Dir(yaw))}});
    };
    auto straight = [&](float length, std::vector<Segment>* into) {
      const glm::vec2 d = Dir(yaw), n(d.y, -d.x);
      for (float s : {-kHalfRoad, kHalfRoad}) into->push_back({at + n * s, at + n * s + d * length});
      at += d * length;
    };
    straight(6.0f, &walls);
    const glm::vec2 bendFrom = at;
    std::vector<Segment> leadIn, leadOut;
    straight(lead, &leadIn);
    arcStart = at;
    centre = at + glm::vec2(Dir(yaw + 90.0f * side)) * kRadius;
    const float b0 = Bearing(at - centre);
    for (float k = 0.0f; k < bendAngle - 1e-3f; k += 7.5f)
      for (float r : {kRadius - kHalfRoad, kRadius + kHalfRoad})
        walls.push_back({centre + Dir(b0 + side * k) * r, centre + Dir(b0 + side * (k + 7.5f)) * r});
    at = centre + Dir(b0 + side * bendAngle) * kRadius;
    yaw += side * bendAngle;
    exitYaw = yaw;
    straight(lead, &leadOut);
    piece(bendFrom, 0.0f);
    // A loop's way out crosses its way in: each leaves its walls open where the other passes.
    auto open = [&](const std::vector<Segment>& mine, const std::vector<Segment>& other) {
      for (const Segment& s : mine)
        for (float t = 0.0f; t < 1.0f; t += 0.02f) {
          const glm::vec2 p = s.a + (s.b - s.a) * (t + 0.01f);
          bool crossing = false;
          for (const Segment& o : other) {
            const glm::vec2 d = o.b - o.a, mid = 0.5f * (o.a + o.b);
            const glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));
            crossing = crossing || (std::fabs(glm::dot(p - mid, n)) < kHalfRoad + 0.1f &&
                                    std::fabs(glm::dot(p - mid, glm::normalize(d))) < 0.5f * glm::length(d));
          }
          if (!crossing) walls.push_back({s.a + (s.b - s.a) * t, s.a + (s.b - s.a) * (t + 0.02f)});
        }
    };
    open(leadIn, leadOut);
    open(leadOut, leadIn);
    const glm::vec2 afterFrom = at;
    straight(6.0f, &walls);
    piece(afterFrom, yaw);
    pieces.insert(pieces.begin(), PlayerView::Piece{{World({0.0f, 0.0f}), World(Dir(0.0f))},
                                                    {World(bendFrom), World(Dir(0.0f))}});
    // Far off, on the line that touches the bend's circle a quarter of the way round.
    const float quarterYaw = side * 90.0f;
    const glm::vec2 touch = centre + Dir(b0 + side * 90.0f) * kRadius;
    const glm::vec2 decoy = touch + Dir(quarterYaw) * 10.0f;
    pieces.push_back({{World(decoy), World(Dir(quarterYaw))}, {World(decoy + Dir(quarterYaw) * 1.75f), World(Dir(quarterYaw))}});
  }

  // What the eye sees from `pos` with the nose along `yaw`.
  PlayerView Look(const glm::vec2& pos, float yaw) const {
    PlayerView v;
    v.running = true;
    v.carPosition = World(pos);
    v.carHeading = World(Dir(yaw));
    v.pieces = pieces;
    const float span = PlayerView::kSightSpanDegrees, step = PlayerView::kSightStepDegrees;
    for (float a = -span; a <= span + 1e-3f; a += step) {
      PlayerView::Sight s;
      const glm::vec2 d = Dir(yaw + a);
      s.direction = World(d);
      float best = PlayerView::kSightRange;
      for (const Segment& w : walls) {
        const glm::vec2 e = w.b - w.a, q = w.a - pos;
        const float den = d.x * e.y - d.y * e.x;
        if (std::fabs(den) < 1e-9f) continue;
        const float t = (q.x * e.y - q.y * e.x) / den, u = (q.x * d.y - q.y * d.x) / den;
        if (t <= 0.0f || t >= best || u < 0.0f || u > 1.0f) continue;
        best = t;
        glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));
        if (glm::dot(n, d) > 0.0f) n = -n;
        s.wall = true;
        s.point = World(pos + d * t);
        s.normal = World(n);
      }
      v.sights.push_back(s);
    }
    return v;
  }
};

// The car as the game moves it: straight along its nose, or, while held once it has reached the
// bend, round the bend's centre with the nose turned in to 15 degrees inside the tangent.
struct Drive {
  std::optional<float> holdAt;        // along the road from the arc's start, where the hold began
  std::optional<float> turnedAtLetGo;  // round the bend at the release, degrees
  std::optional<float> noseOffAtLetGo; // nose against the road out, + past it, degrees
  bool heldAgain = false;              // held after the bend was over
  float centreError = -1.0f;           // of the bend it took up, from the true centre
};

Drive DriveThrough(const Road& road, glm::vec2 pos, float yaw, float seconds) {
  PlayerDriver driver;
  Drive out;
  const float v = 5.0f, dt = 1.0f / 60.0f;
  bool holding = false, armed = false, over = false;
  const float b0 = Bearing(road.arcStart - road.centre);
  for (float t = 0.0f; t < seconds; t += dt) {
    PlayerView view = road.Look(pos, yaw);
    view.dt = dt;
    const bool want = driver.WantHold(view, holding);
    if (want && !holding) {
      if (over) out.heldAgain = true;
      if (!out.holdAt) {
        out.holdAt = glm::dot(pos - road.arcStart, Dir(0.0f));
        if (driver.bend()) out.centreError = glm::length(driver.bend()->centre - road.centre);
      }
    }
    if (!want && holding && armed && !over) {
      out.turnedAtLetGo = road.side * Wrap(Bearing(pos - road.centre) - b0);
      if (*out.turnedAtLetGo < 0.0f) *out.turnedAtLetGo += 360.0f;
      out.noseOffAtLetGo = road.side * Wrap(yaw - road.exitYaw);
      over = true;
      // The game's swing lines the car up with the road out when the release was close enough.
      if (*out.noseOffAtLetGo >= -8.0f) yaw = road.exitYaw;
    }
    holding = want;
    if (!armed && !over && glm::dot(pos - road.arcStart, Dir(0.0f)) >= 0.0f) armed = true;
    if (holding && armed && !over) {
      const float d = glm::length(pos - road.centre);
      const float step = (v / d) * dt / kDeg * road.side;
      pos = road.centre + Dir(Bearing(pos - road.centre) + step) * d;
      yaw += step;
      const glm::vec2 toCentre = glm::normalize(road.centre - pos);
      if (std::acos(std::clamp(glm::dot(Dir(yaw), toCentre), -1.0f, 1.0f)) / kDeg > 75.0f) yaw += road.side * 130.0f * dt;
    } else {
      pos += Dir(yaw) * v * dt;
    }
  }
  return out;
}

struct BendCase {
  float angle;
  bool right;
};

}  // namespace

TEST(PlayerDriverTest, TakesEveryKindOfBendFromWhatItSees) {
  for (const BendCase& c : {BendCase{90, true}, BendCase{90, false}, BendCase{180, true}, BendCase{180, false},
                            BendCase{270, true}, BendCase{270, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.angle)) + (c.right ? " right" : " left"));
    const Road road(c.angle, c.right);
    const float lead = c.angle > 180.0f ? 2.0f * kRadius : 0.0f;
    const Drive d = DriveThrough(road, {0.0f, 1.0f}, 0.0f, (5.0f + lead + c.angle * kDeg * kRadius + 6.0f) / 5.0f);
    ASSERT_TRUE(d.holdAt.has_value()) << "never held";
    EXPECT_NEAR(d.centreError, 0.0f, 0.05f);
    // Held as the centre came abeam: the game starts the turn at the arc's start either way.
    EXPECT_GE(*d.holdAt, -0.5f);
    EXPECT_LE(*d.holdAt, 0.3f);
    ASSERT_TRUE(d.turnedAtLetGo.has_value()) << "never let go";
    // Past the second combo gate (55 % round), inside the release window (the last 24 degrees),
    // with the nose at most 8 degrees short of the road out.
    EXPECT_GE(*d.turnedAtLetGo, c.angle - 24.0f);
    EXPECT_LE(*d.turnedAtLetGo, c.angle);
    EXPECT_GE(*d.noseOffAtLetGo, -8.0f);
    EXPECT_FALSE(d.heldAgain);
  }
}

// A revived car stands just past the end of the bend it last left: that bend is behind it.
TEST(PlayerDriverTest, DoesNotTakeUpTheBendBehindARevivedCar) {
  for (const BendCase& c : {BendCase{90, true}, BendCase{180, false}, BendCase{270, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.angle)) + (c.right ? " right" : " left"));
    const Road road(c.angle, c.right);
    const glm::vec2 end = road.centre + Dir(Bearing(road.arcStart - road.centre) + road.side * c.angle) * kRadius;
    const glm::vec2 spot = end + Dir(road.exitYaw) * 0.35f;
    const Drive d = DriveThrough(road, spot, road.exitYaw, 1.0f);
    EXPECT_FALSE(d.holdAt.has_value());
  }
}
