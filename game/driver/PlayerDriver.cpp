#include "PlayerDriver.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Flat vectors are (x, z) of the world.
glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
glm::vec2 Unit(const glm::vec2& v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec2(0.0f, 1.0f);
}
// The direction a quarter turn to the right of `v` (the world is left-handed, seen from above).
glm::vec2 RightOf(const glm::vec2& v) { return {v.y, -v.x}; }
// Compass bearing in degrees: 0 along +z, 90 along +x.
float Bearing(const glm::vec2& v) { return std::atan2(v.x, v.y) / kDeg; }
float AngleBetween(const glm::vec2& a, const glm::vec2& b) {
  const float c = glm::dot(Unit(a), Unit(b));
  return std::acos(std::clamp(c, -1.0f, 1.0f)) / kDeg;
}

// A wall is seen as flat faces (a bend's wall is a ring of short ones). A face is a line: a point
// the eye met on it and the face's normal.
struct Face {
  glm::vec2 point{0.0f}, normal{0.0f};
  glm::vec2 last{0.0f};  // the last point met on it, left to right
};
// Where two faces' lines cross; false for faces too nearly parallel to tell.
bool Crossing(const Face& a, const Face& b, glm::vec2& out) {
  const glm::vec2 da = RightOf(a.normal), db = RightOf(b.normal);
  const float den = da.x * db.y - da.y * db.x;
  if (std::fabs(den) < std::sin(2.0f * kDeg)) return false;
  const glm::vec2 w = b.point - a.point;
  const float t = (w.x * db.y - w.y * db.x) / den;
  out = a.point + da * t;
  return true;
}
// The circle through three points; false when they are (nearly) on a line.
bool Circumcircle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, glm::vec2& centre, float& radius) {
  const glm::vec2 ab = b - a, ac = c - a;
  const float d = 2.0f * (ab.x * ac.y - ab.y * ac.x);
  if (std::fabs(d) < 1e-5f) return false;
  const float ab2 = glm::dot(ab, ab), ac2 = glm::dot(ac, ac);
  const glm::vec2 o((ac.y * ab2 - ab.y * ac2) / d, (ab.x * ac2 - ac.x * ab2) / d);
  centre = a + o;
  radius = glm::length(o);
  return true;
}

}  // namespace

std::vector<PlayerDriver::Bend> PlayerDriver::BendsIn(const PlayerView& view) {
  // Bend walls stand 0.9 inside and outside a centre line of radius 2.5; circles much tighter
  // or wider are not bends of the road.
  constexpr float kMinRadius = 1.2f, kMaxRadius = 4.0f;
  constexpr float kSameCentre = 0.15f;
  const glm::vec2 car = Flat(view.carPosition);
  const glm::vec2 nose = Unit(Flat(view.carHeading));
  const float step = PlayerView::kSightStepDegrees * kDeg;
  // Faces in the order the eye meets them, split where the wall breaks off.
  std::vector<std::vector<Face>> walls(1);
  for (const PlayerView::Sight& s : view.sights) {
    if (!s.wall) {
      if (!walls.back().empty()) walls.emplace_back();
      continue;
    }
    const glm::vec2 p = Flat(s.point), n = Unit(Flat(s.normal));
    auto& faces = walls.back();
    if (!faces.empty()) {
      const Face& f = faces.back();
      const float gap = std::max(0.3f, 3.0f * glm::length(p - car) * step);
      if (glm::length(p - f.last) > gap) {
        walls.emplace_back();
      } else if (glm::dot(n, f.normal) > 0.9999f && std::fabs(glm::dot(p - f.point, f.normal)) < 0.005f) {
        faces.back().last = p;  // the same face again
        continue;
      }
    }
    walls.back().push_back({p, n, p});
  }
  // The corners where neighbouring faces meet lie on the wall's circle: every three corners in a
  // row give a circle, and the circles of one bend share their centre.
  struct Cluster {
    glm::vec2 sum{0.0f};
    int n = 0;
    glm::vec2 mean() const { return sum / static_cast<float>(n); }
  };
  std::vector<Cluster> clusters;
  for (const auto& faces : walls) {
    std::vector<glm::vec2> corners;
    for (size_t i = 1; i < faces.size(); ++i) {
      glm::vec2 c;
      if (Crossing(faces[i - 1], faces[i], c)) corners.push_back(c);
    }
    for (size_t i = 2; i < corners.size(); ++i) {
      glm::vec2 centre;
      float r = 0.0f;
      if (!Circumcircle(corners[i - 2], corners[i - 1], corners[i], centre, r) || r < kMinRadius || r > kMaxRadius)
        continue;
      auto near = std::find_if(clusters.begin(), clusters.end(),
                               [&](const Cluster& k) { return glm::length(k.mean() - centre) < kSameCentre; });
      if (near == clusters.end()) {
        clusters.push_back({centre, 1});
      } else {
        near->sum += centre;
        ++near->n;
      }
    }
  }
  std::vector<Bend> bends;
  for (const Cluster& k : clusters) {
    if (k.n < 2) continue;
    Bend b;
    b.centre = k.mean();
    b.right = glm::dot(b.centre - car, RightOf(nose)) > 0.0f;
    b.support = k.n;
    bends.push_back(b);
  }
  std::sort(bends.begin(), bends.end(), [](const Bend& a, const Bend& b) { return a.support > b.support; });
  return bends;
}

void PlayerDriver::NewPlan() {
  ++plansDrawn;
  heldFor_ = 0.0f;
  slipLeft_ = 0.0f;
  slipped_ = false;
  giveUp_ = false;
  slipAfter_ = -1.0f;
  holdAngle_ = 88.0f;
  if (skill != Skill::Weak) return;
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  holdAngle_ = 80.0f + 16.0f * u(rng_);
  const float r = u(rng_);
  if (r < 0.25f) {
    slipAfter_ = 0.15f + 0.4f * u(rng_);
    slipFor_ = 0.05f + 0.08f * u(rng_);
  } else if (r < 0.29f) {
    giveUp_ = true;
    slipAfter_ = 0.1f + 0.3f * u(rng_);
  }
}

void PlayerDriver::Adopt(const Bend& b, const glm::vec2& car, const glm::vec2& nose) {
  bend_ = b;
  // Angles round the bend count from where the centre is abeam of the car's line.
  const glm::vec2 abeam = car + nose * glm::dot(b.centre - car, nose);
  startYaw_ = Bearing(abeam - b.centre);
}

float PlayerDriver::TurnedFrom(float startYaw, const glm::vec2& centre, const glm::vec2& at) const {
  float a = Bearing(at - centre) - startYaw;
  if (!bend_->right) a = -a;
  a = std::fmod(a + 60.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 60.0f;  // [-60, 300): a little before the start, or round the bend from it
}

bool PlayerDriver::NoseRound(const glm::vec2& nose, const Exit& exit) const {
  const float c = nose.y * exit.forward.x - nose.x * exit.forward.y;  // > 0: the road is to the right
  const bool past = bend_->right ? c < 0.0f : c > 0.0f;
  return past || AngleBetween(nose, exit.forward) <= 4.0f;
}

bool PlayerDriver::IsDone(const glm::vec2& centre) const {
  return std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return glm::length(d.centre - centre) < 0.6f; });
}

std::optional<PlayerDriver::Exit> PlayerDriver::ExitOf(const Bend& b, const PlayerView& view) const {
  // The piece of the bend is the one whose road runs round the bend's centre the way it turns,
  // touching the centre line where the hold began and leaving it further round: both its ends'
  // lines touch that circle, its entry at or before the start, its exit at or after the end (a
  // loop has a short straight at each end).
  constexpr float kLongestLead = 5.5f;
  const glm::vec2 car = Flat(view.carPosition);
  auto touch = [&](const PlayerView::Pose& pose, glm::vec2& at, float& along) {
    const glm::vec2 q = Flat(pose.point), f = Unit(Flat(pose.forward));
    const glm::vec2 rel = b.centre - q;
    float side = glm::dot(rel, RightOf(f));
    if (!b.right) side = -side;
    if (side < 1.6f || side > 3.4f) return false;
    along = glm::dot(rel, f);  // how far along the road the touching point is from the pose
    at = q + f * along;
    return true;
  };
  std::optional<Exit> best;
  for (const PlayerView::Piece& piece : view.pieces) {
    if (glm::length(Flat(piece.entry.point) - car) > 14.0f) continue;
    glm::vec2 in, out;
    float inAlong = 0.0f, outAlong = 0.0f;
    if (!touch(piece.entry, in, inAlong) || !touch(piece.exit, out, outAlong)) continue;
    if (inAlong < -0.5f || inAlong > kLongestLead || outAlong > 0.5f || outAlong < -kLongestLead) continue;
    if (std::fabs(TurnedFrom(startYaw_, b.centre, in)) > 10.0f) continue;
    const float a = TurnedFrom(startYaw_, b.centre, out);
    if (a < 10.0f) continue;
    if (!best || a < best->angle) best = Exit{out, Unit(Flat(piece.exit.forward)), a};
  }
  return best;
}

int PlayerDriver::LookEvery() const {
  if (fresh_) return 1;
  if (bend_) return 0;
  const bool nextKnown = planned_ && !IsDone(*planned_) && std::any_of(seen_.begin(), seen_.end(), [&](const Bend& b) {
    return glm::length(b.centre - *planned_) < 0.5f;
  });
  return nextKnown ? 12 : 3;
}

bool PlayerDriver::WantHold(const PlayerView& view, bool holding) {
  if (view.releaseHint) {
    letGoByHint_ = bend_.has_value();
    return false;
  }
  if (view.holdHint) return true;
  // Each start (a new run or a revive) is a new attempt: the bends ahead get fresh plans, even
  // the one just crashed in.
  if (view.running && !wasRunning_) {
    bend_.reset();
    seen_.clear();
    done_.clear();
    planned_.reset();
    letGoByHint_ = false;
    fresh_ = true;
  }
  wasRunning_ = view.running;
  if (!view.running) return false;
  const glm::vec2 car = Flat(view.carPosition);
  const glm::vec2 nose = Unit(Flat(view.carHeading));
  if (!view.sights.empty()) seen_ = BendsIn(view);
  const std::vector<Bend>& bends = seen_;
  std::erase_if(done_, [&](const Done& d) { return glm::length(d.centre - car) > 6.0f; });
  auto off = [&](const Bend& b) { return AngleBetween(nose, b.centre - car); };
  auto abeamDistance = [&](const Bend& b) { return std::fabs(glm::dot(b.centre - car, RightOf(nose))); };
  if (fresh_) {  // the bend just left behind (a revive starts past one) is not taken up again
    if (view.sights.empty()) return false;
    for (const Bend& b : bends)
      if (glm::length(b.centre - car) < 3.8f && off(b) >= 90.0f) done_.push_back({b.centre});
    fresh_ = false;
  }
  if (bend_) {  // nearer, the walls tell the centre better
    for (const Bend& b : bends)
      if (glm::length(b.centre - bend_->centre) < 0.5f) {
        bend_->centre = b.centre;
        break;
      }
    if (glm::length(bend_->centre - car) > 4.5f) {  // left it some other way
      done_.push_back({bend_->centre});
      bend_.reset();
    }
  }
  if (!bend_) {
    // The next bend: its centre to one side, coming abeam.
    const Bend* next = nullptr;
    for (const Bend& b : bends) {
      if (IsDone(b.centre)) continue;
      const float a = off(b), lateral = abeamDistance(b);
      if (a < 30.0f || a > 140.0f || lateral < 1.4f || lateral > 3.6f || glm::length(b.centre - car) > 5.5f) continue;
      if (!next || glm::length(b.centre - car) < glm::length(next->centre - car)) next = &b;
    }
    if (!next) return false;
    if (!planned_ || glm::length(*planned_ - next->centre) > 0.5f) {
      planned_ = next->centre;
      NewPlan();
    }
    // Already holding (a hint had it press): take the bend up once it is near.
    const float want = holding ? std::min(holdAngle_, 60.0f) : holdAngle_;
    if (off(*next) < want || glm::length(next->centre - car) > 3.8f) return false;
    Adopt(*next, car, nose);
  }
  if (!holding) {
    if (letGoByHint_) {
      // The hint had it let go early: a player then looks whether the nose is round yet, and
      // holds a moment more if it is not.
      const std::optional<Exit> exit = ExitOf(*bend_, view);
      if (exit && !NoseRound(nose, *exit) && TurnedFrom(startYaw_, bend_->centre, car) < exit->angle) return true;
      letGoByHint_ = false;
      done_.push_back({bend_->centre});
      bend_.reset();
      return false;
    }
    if (giveUp_ && slipped_) return false;
    if (slipLeft_ > 0.0f) {
      slipLeft_ -= view.dt;
      return false;
    }
    return true;  // the press, or back on after a slip
  }
  heldFor_ += view.dt;
  if (slipAfter_ >= 0.0f && !slipped_ && heldFor_ >= slipAfter_) {
    slipped_ = true;
    slipLeft_ = slipFor_;
    return false;
  }
  const std::optional<Exit> exit = ExitOf(*bend_, view);
  if (!exit) return true;
  const float turned = TurnedFrom(startYaw_, bend_->centre, car);
  if (exit->angle - turned > 60.0f) return true;
  // Let go once the nose points along the road out, or has come round past it.
  if (!NoseRound(nose, *exit) && turned < exit->angle) return true;
  done_.push_back({bend_->centre});
  bend_.reset();
  letGoByHint_ = false;
  return false;
}
