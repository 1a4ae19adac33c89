/*
 * Checks where the follow camera settles relative to a car. The fixture starts the engine with one
 * car and one camera; each test then moves, turns or destroys the car, steps the engine at 1/60 s
 * and reads the camera's transform. Most runs last 300 or 600 steps so that the easing has died
 * out and the final pose can be compared, while the last test looks at single frames.
 */
#include "car/CameraFollowScript.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

using namespace engine;

namespace {
class CameraFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Init();
    car = GameObject::Create("Car");
    // The camera is given no target here; it picks up the object that carries this tag.
    car->tag = "Player";
    cam = GameObject::Create("Camera")->AddComponent<CameraFollowScript>();
  }
  void TearDown() override { Engine::Get().Shutdown(); }
  GameObject* car = nullptr;
  CameraFollowScript* cam = nullptr;
};
}  // namespace

TEST_F(CameraFollowTest, HeightEasesToTheViewOfTheCountdown) {
  car->transform()->SetPosition(Vector3(1, 0, 5));
  Engine::Get().Step(1.0f / 60.0f, 600);
  EXPECT_NEAR(cam->transform()->position().y, 4.14f, 1e-3f);
  cam->ChangeCameraView();
  cam->ResetCameraView();  // changes nothing: the lower view stays
  Engine::Get().Step(1.0f / 60.0f, 600);
  EXPECT_NEAR(cam->transform()->position().y, 3.18f, 1e-3f);
  // It looks at the car.
  const Vector3 to = math::Normalize(car->transform()->position() - cam->transform()->position());
  EXPECT_NEAR(math::Angle(cam->transform()->forward(), to), 0.0f, 0.01f);
}

TEST_F(CameraFollowTest, WithoutRotationFollowItStaysOnTheWorldMinusZSide) {
  car->transform()->SetPosition(Vector3(2, 0, 3));
  car->transform()->SetEulerAngles(Vector3(0, 120, 0));
  Engine::Get().Step(1.0f / 60.0f, 300);
  const Vector3 c = cam->transform()->position();
  EXPECT_NEAR(c.x, 2.0f, 1e-4f);
  // The car's yaw of 120 degrees has no effect: z is 3 - 1.46 = 1.54.
  EXPECT_NEAR(c.z, 3.0f - 1.46f, 1e-4f);
}

TEST_F(CameraFollowTest, WithRotationFollowItSwingsBehindTheCar) {
  cam->includeRotationFollow = true;
  car->transform()->SetEulerAngles(Vector3(0, 90, 0));
  Engine::Get().Step(1.0f / 60.0f, 600);
  const Vector3 c = cam->transform()->position();
  // At yaw 90 the car at the origin faces +x, so behind it is x = -1.46.
  EXPECT_NEAR(c.x, -1.46f, 1e-3f);
  EXPECT_NEAR(c.z, 0.0f, 1e-3f);
}

TEST_F(CameraFollowTest, AfterLosingTheTargetItStandsStillForOneFrame) {
  Engine::Get().Step(1.0f / 60.0f, 60);
  DestroyImmediate(car);
  GameObject* next = GameObject::Create("Car2");
  next->tag = "Player";
  // The replacement stands ready before the next step, so the still frame does not come from
  // having nothing to follow.
  next->transform()->SetPosition(Vector3(10, 0, 10));
  const Vector3 before = cam->transform()->position();
  Engine::Get().Step(1.0f / 60.0f, 1);
  EXPECT_EQ(cam->transform()->position(), before);
  Engine::Get().Step(1.0f / 60.0f, 1);
  EXPECT_NE(cam->transform()->position(), before);
  EXPECT_EQ(cam->target.Get(), next);
}
