#include "engine/core/Math.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color LerpColor(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

namespace math {

// The quaternion numbers are the same in either handedness; only the reading differs. Read in
// our left-handed frame, GLM's positive angle about +y maps +z onto +x: a turn to the right.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix columns are the images of the axes.
  Vector3 f = q * kForward;
  Vector3 u = q * kUp;
  Vector3 r = q * kRight;
  float pitch = std::asin(Clamp(-f.y, -1.0f, 1.0f));  // nose down is positive pitch
  float yaw, roll;
  if (std::fabs(f.y) < 0.9999f) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: fold roll into yaw.
    yaw = std::atan2(-r.z, r.x);
    roll = 0.0f;
  }
  return Vector3(Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg));
}

float Yaw(const Quaternion& q) {
  Vector3 f = q * kForward;
  return Wrap360(std::atan2(f.x, f.z) * kRad2Deg);
}

Vector3 Forward(const Quaternion& q) { return q * kForward; }
Vector3 Right(const Quaternion& q) { return q * kRight; }
Vector3 Up(const Quaternion& q) { return q * kUp; }

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  float len = glm::length(forwardIn);
  if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
  Vector3 f = forwardIn / len;
  // Left-handed basis: right = up x forward in the usual right-handed formula.
  Vector3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: images of x, y, z
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vector3& a, const Vector3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.0f;
  float c = Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// GLM's cross is the same formula; in a left-handed frame the same formula gives a vector whose
// y is positive when b is clockwise (to the right) of a seen from above.
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
float Magnitude(const Vector3& v) { return glm::length(v); }
Vector3 Normalize(const Vector3& v) {
  float l = glm::length(v);
  return l > 1e-9f ? v / l : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Clamp01(t);
  Quaternion b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
  return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

Vector3 RotatePointAround(const Vector3& p, const Vector3& pivot, const Vector3& axis, float degrees) {
  return pivot + AngleAxis(degrees, axis) * (p - pivot);
}

Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t, 1.0f);
  return m;
}

}  // namespace math
}  // namespace engine
