#pragma once
// Vectors and rotations in the game's frame: left-handed, x right, y up, z forward. Euler angles
// are degrees applied roll (z), then pitch (x), then yaw (y); a positive yaw turns to the right
// seen from above. The helpers are named so game code reads like its own formulas.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color From255(float r, float g, float b, float a = 255.0f) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  Vector4 ToVec4() const { return Vector4(r, g, b, a); }
  bool operator==(const Color&) const = default;
};
Color LerpColor(const Color& a, const Color& b, float t);

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};

// Rotation from Euler degrees (pitch x, yaw y, roll z), applied z, then x, then y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// Heading of a rotation: degrees of yaw in [0, 360), 0 facing +z, 90 facing +x.
float Yaw(const Quaternion& q);
// Rotation about an axis by degrees; positive turns clockwise looking along the axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);

Vector3 Forward(const Quaternion& q);
Vector3 Right(const Quaternion& q);
Vector3 Up(const Quaternion& q);

// Rotation that looks along `forward` with `up` as close to up as it allows.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

// Unsigned angle in degrees between two directions, in [0, 180].
float Angle(const Vector3& a, const Vector3& b);
// Left-handed cross product: for a heading h and a direction d on the ground,
// Cross(h, d).y > 0 exactly when d lies to the right of h.
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
Vector3 Normalize(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

float Clamp01(float t);
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float LerpUnclamped(float a, float b, float t);
// Interpolates degrees the shortest way round; t clamped.
float LerpAngle(float a, float b, float t);
// Signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
// Normalised rotation interpolation; t clamped.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v);  // 1 for v >= 0, else -1

// Point `p` turned about the line through `pivot` along `axis` by degrees.
Vector3 RotatePointAround(const Vector3& p, const Vector3& pivot, const Vector3& axis, float degrees);

Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace math
}  // namespace engine
