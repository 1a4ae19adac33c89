// The spinning decoration breathes from one and a half times its size to its own and back, and
// turns 40 degrees a second about its vertical axis.
#include "effects/ComboRotateEffect.hpp"

#include "EffectsFixture.hpp"

TEST_F(EffectsTest, DecorationBreathesFromOneAndAHalfAndSpinsFortyDegreesASecond) {
  engine::GameObject* deco = engine::GameObject::Create("Deco");
  deco->transform()->SetLocalScale(engine::Vector3(2.0f));
  deco->AddComponent<ComboRotateEffect>();
  Frames(1);  // Start: the pulse begins at 1.5
  EXPECT_NEAR(deco->transform()->localScale().x, 1.5f, 0.02f);
  for (int cycle = 0; cycle < 2; ++cycle) {
    Seconds(1.0f);
    EXPECT_NEAR(deco->transform()->localScale().y, 2.0f, 0.02f) << "cycle " << cycle;
    Seconds(1.0f);
    EXPECT_NEAR(deco->transform()->localScale().z, 1.5f, 0.02f) << "cycle " << cycle;
  }
  // 1 + 4 s of frames: 40 degrees a second, about the object's own up axis.
  const float yaw = engine::math::Yaw(deco->transform()->localRotation());
  EXPECT_NEAR(yaw, engine::math::Repeat(40.0f * kDt * (1 + 4 * 60), 360.0f), 0.1f);
  EXPECT_NEAR(deco->transform()->forward().y, 0.0f, 1e-5f);
  engine::Destroy(deco);
  Frames(1);
  EXPECT_EQ(engine::Tween::CountAll(), 0);
}
