// The heart pick-up's parts pulse for as long as it exists.
#include "effects/NengLiangKuaiEffect.hpp"

#include "EffectsFixture.hpp"
#include "GameComponents.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"

TEST_F(EffectsTest, HeartPartsPulseBetweenTheirSizeAndEightyOrOneHundredTwentyEndlessly) {
  // Component types are registered before the prefab is instantiated; the log check below catches
  // a missing one.
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  RegisterEffectComponents();
  engine::LogCapture log;
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/EffectModel/Model_Prop_NengLiangKuai2_Parts");
  ASSERT_TRUE(prefab);
  engine::GameObject* heart = engine::Instantiate(prefab);
  EXPECT_FALSE(log.Contains("unknown component type"));
  auto* effect = heart->GetComponent<NengLiangKuaiEffect>();
  ASSERT_TRUE(effect);
  // Child 2 is the part that shrinks and child 1 the one that grows, so reordering the prefab's
  // children breaks these checks.
  engine::GameObject* inner = heart->transform()->GetChild(2)->gameObject();
  engine::GameObject* outer = heart->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(effect->scaleObj.Get(), inner);
  EXPECT_EQ(effect->scaleObj1.Get(), outer);
  const float own = inner->transform()->localScale().x;
  ASSERT_FLOAT_EQ(own, 100.0f);
  Frames(1);
  // Far end after one second, back after two, and so on.
  for (int cycle = 0; cycle < 3; ++cycle) {
    // The far end and the return are read on different axes, so a pulse along one axis alone
    // fails.
    Seconds(1.0f);
    EXPECT_NEAR(inner->transform()->localScale().x, 80.0f, 0.5f) << "cycle " << cycle;
    EXPECT_NEAR(outer->transform()->localScale().y, 120.0f, 0.5f) << "cycle " << cycle;
    Seconds(1.0f);
    EXPECT_NEAR(inner->transform()->localScale().z, own, 0.5f) << "cycle " << cycle;
    EXPECT_NEAR(outer->transform()->localScale().x, own, 0.5f) << "cycle " << cycle;
  }
  // The pulses have no end of their own, so the tween count reaches zero only if they go with the
  // object.
  engine::Destroy(heart);
  Frames(1);
  EXPECT_EQ(engine::Tween::CountAll(), 0);
}
