/*
 * Pins the conventions of the vector and quaternion helpers: angles are in degrees, an unrotated
 * object faces +z with +y up, and positive yaw turns towards +x. Rotations are mostly judged by
 * the directions they produce, because different Euler triples can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.hpp"

using namespace engine;
using namespace engine::math;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerForwardTable) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns right seen from above
      {{0, -90, 0}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},   // positive pitch points the nose down
      {{0, 45, 0}, {0.70710678f, 0, 0.70710678f}},
      {{0, 0, 90}, {0, 0, 1}},    // roll keeps the heading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Forward(Euler(c.euler)), c.forward);
  }
}

TEST(Math, RollTurnsRightVectorUp) {
  // Rolling by +90 about forward lifts the right side up.
  ExpectVec(Right(Euler(0, 0, 90)), {0, 1, 0});
  ExpectVec(Up(Euler(0, 0, 90)), {-1, 0, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 90, 5}, {30, 200, 340}, {0, 0, 0}};
  for (const Vector3& e : cases) {
    Vector3 back = EulerAngles(Euler(e));
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    // Forward and up together fix a rotation completely, so the angles themselves may differ from
    // the input.
    ExpectVec(Forward(Euler(back)), Forward(Euler(e)));
    ExpectVec(Up(Euler(back)), Up(Euler(e)));
    // DeltaAngle compares around the circle, so 350 and -10 would count as equal.
    EXPECT_NEAR(DeltaAngle(back.y, e.y), 0.0f, 1e-3f);
  }
  // Yaw is reported as a positive angle: -90 comes back as 270.
  EXPECT_NEAR(Yaw(Euler(0, -90, 0)), 270.0f, 1e-3f);
}

TEST(Math, CrossSaysRightOrLeft) {
  const Vector3 heading = Forward(Euler(0, 30, 0));
  struct Case {
    float yaw;
    bool right;
  } cases[] = {{60, true}, {120, true}, {29, false}, {0, false}, {-90, false}, {200, true}, {209, true}, {211, false}};
  for (const auto& c : cases) {
    Vector3 d = Forward(Euler(0, c.yaw, 0));
    SCOPED_TRACE(c.yaw);
    // The sign flips half a turn from the heading of 30, at 210: yaw 209 is 179 degrees to the
    // right, while 211 is 181 and so counts as 179 to the left.
    EXPECT_EQ(Cross(heading, d).y > 0, c.right);
  }
}

TEST(Math, RotateAroundQuarterTurn) {
  // A point 2 units left of a pivot, turned +90 degrees about up, ends 2 units in front of it.
  Vector3 p = RotatePointAround({-2, 0, 5}, {0, 0, 5}, kUp, 90.0f);
  ExpectVec(p, {0, 0, 7});
}

TEST(Math, AnglesAndLerps) {
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
  // A zero vector has no direction; the result is 0 and not NaN.
  EXPECT_NEAR(Angle({0, 0, 0}, {1, 0, 0}), 0.0f, 1e-6f);
  EXPECT_NEAR(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);  // the short way round
  // The short way from 10 to 350 is -20, and half of it gives 0. The result is not wrapped, which
  // is why the line above expects 360.
  EXPECT_NEAR(LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(Lerp(0.0f, 10.0f, 2.0f), 10.0f, 1e-6f);           // factor clamped
  EXPECT_NEAR(Lerp(0.0f, 10.0f, -1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(DeltaAngle(170.0f, -170.0f), 20.0f, 1e-4f);
  // The value climbs from 0 to 2 and then falls, so at 3 it is back at 1.
  EXPECT_NEAR(PingPong(3.0f, 2.0f), 1.0f, 1e-5f);
  Quaternion half = Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(Yaw(half), 45.0f, 1e-3f);
  // Halfway between two rotations Nlerp and Slerp agree by symmetry; at other factors they can
  // differ.
  EXPECT_NEAR(Yaw(Nlerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f)), 45.0f, 1e-3f);
}

TEST(Math, LookRotationFacesTarget) {
  // The direction is not of unit length; only where it points matters.
  Quaternion q = LookRotation({1, 0, 1});
  EXPECT_NEAR(Yaw(q), 45.0f, 1e-3f);
  ExpectVec(Up(q), {0, 1, 0});
}

}  // namespace
