#pragma once
// The driving line of one piece in the piece's own frame: straights and arcs chained from the
// origin heading +z. Every position a piece needs (anchors, triggers, walls, dressing) is a
// distance along this line and a lateral offset from it (positive to the right).
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshBuilders.hpp"

namespace trackgen {

inline constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// A vector turned by a yaw in degrees (positive turns right seen from above).
inline glm::vec3 RotY(const glm::vec3& v, float yawDeg) {
  const float c = std::cos(yawDeg * kDeg), s = std::sin(yawDeg * kDeg);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

inline float WrapYaw(float yaw) {
  yaw = std::fmod(yaw, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  if (yaw >= 360.0f - 1e-3f) yaw = 0.0f;
  return yaw;
}

struct Section {
  glm::vec3 start{0.0f};
  float yaw = 0.0f;  // heading at the start
  engine::ArcPath arc;
  float s0 = 0.0f;  // distance along the piece where it begins
  float Length() const { return arc.Length(); }
};

class PiecePath {
 public:
  void Straight(float length) {
    engine::ArcPath a;
    a.angle = 0.0f;
    a.length = length;
    Add(a);
  }
  void Arc(float angle, engine::TurnSide side, float radius) {
    engine::ArcPath a;
    a.angle = angle;
    a.radius = radius;
    a.side = side;
    Add(a);
  }

  const std::vector<Section>& Sections() const { return sections_; }
  float Length() const { return length_; }

  int SectionAt(float s) const {
    for (size_t i = 0; i < sections_.size(); ++i)
      if (s < sections_[i].s0 + sections_[i].Length()) return static_cast<int>(i);
    return static_cast<int>(sections_.size()) - 1;
  }
  glm::vec3 Point(float s, float lateral = 0.0f) const {
    const Section& sec = sections_[SectionAt(s)];
    const float t = Fraction(sec, s);
    return sec.start + RotY(sec.arc.Point(t, lateral), sec.yaw);
  }
  float Yaw(float s) const {
    const Section& sec = sections_[SectionAt(s)];
    return WrapYaw(sec.yaw + sec.arc.Yaw(Fraction(sec, s)));
  }
  glm::vec3 EndPoint() const { return end_; }
  float EndYaw() const { return endYaw_; }

  // Point of a section at its own fraction t.
  static glm::vec3 SectionPoint(const Section& sec, float t, float lateral = 0.0f) {
    return sec.start + RotY(sec.arc.Point(t, lateral), sec.yaw);
  }
  static glm::vec3 Pivot(const Section& sec) { return sec.start + RotY(sec.arc.Centre(), sec.yaw); }

 private:
  static float Fraction(const Section& sec, float s) {
    const float len = sec.Length();
    return len <= 0.0f ? 0.0f : glm::clamp((s - sec.s0) / len, 0.0f, 1.0f);
  }
  void Add(const engine::ArcPath& a) {
    Section sec;
    sec.start = end_;
    sec.yaw = endYaw_;
    sec.arc = a;
    sec.s0 = length_;
    sections_.push_back(sec);
    end_ = SectionPoint(sec, 1.0f);
    endYaw_ = a.Straight() ? sec.yaw
                           : WrapYaw(sec.yaw + (a.side == engine::TurnSide::Right ? a.angle : -a.angle));
    length_ += a.Length();
  }

  std::vector<Section> sections_;
  glm::vec3 end_{0.0f};
  float endYaw_ = 0.0f;
  float length_ = 0.0f;
};

}  // namespace trackgen
