// The effect and interface templates the game loads by path: every one exists, loads without a
// complaint, and has the parts its callers reach for.
#include "ScreensWorld.hpp"
#include "car/CarControllTest.hpp"
#include "GameComponents.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"
#include "track/EffectTags.hpp"
#include "track/ResMgr.hpp"

using namespace engine;

namespace {
class EffectAssetsTest : public uitest::ScreensWorld {
 protected:
  void SetUp() override {
    ScreensWorld::SetUp();
    RegisterEffectComponents();  // the heart pick-up's pulse
  }
};
}  // namespace

TEST_F(EffectAssetsTest, EveryPathOfTheEffectTableLoads) {
  const char* paths[] = {EffectTags::countDownText, EffectTags::combo,        EffectTags::NewBestScoreImage,
                         EffectTags::heart,         EffectTags::nengliangkuai, EffectTags::diamond,
                         EffectTags::heartEffect,   EffectTags::Page,          EffectTags::levelUp,
                         EffectTags::comboExplode};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    Ref<GameObject> o = ResMgr::Instance()->LoadModel(path);
    ASSERT_TRUE(o);
    Frame();
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    if (o) DestroyImmediate(o.Get());  // some effects are gone after their first frame
  }
}

TEST_F(EffectAssetsTest, EffectsHaveThePartsTheirCallersUse) {
  // The combo burst: the caller plays the root's particles and switches child 0 on.
  GameObject* combo = ResMgr::Instance()->LoadModel(EffectTags::comboExplode);
  ASSERT_TRUE(combo);
  auto* spray = combo->GetComponent<ParticleSystem>();
  ASSERT_TRUE(spray);
  ASSERT_GE(combo->transform()->childCount(), 1);
  GameObject* ring = combo->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(ring->activeSelf());
  Frame();
  EXPECT_FALSE(spray->isPlaying());  // nothing shows until the combo
  spray->Play();
  ring->SetActive(true);
  Frame();
  EXPECT_GT(spray->particleCount(), 0);
  auto* ringSpray = ring->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ringSpray);
  EXPECT_GT(ringSpray->particleCount(), 0);

  // The heart burst plays by itself where it is put.
  CarControllTest::Instance()->SpawnHeartEffect(Vector3(1, 0, 2));
  Frame();
  GameObject* heart = GameObject::Find("Effect_AiXin(Clone)");
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->transform()->position(), Vector3(1, 0, 2));
  ASSERT_TRUE(heart->GetComponent<ParticleSystem>());
  EXPECT_GT(heart->GetComponent<ParticleSystem>()->particleCount(), 0);

  // The showroom's page dot: a toggle whose child 0 image is its check mark.
  GameObject* page = ResMgr::Instance()->LoadModel(EffectTags::Page);
  ASSERT_TRUE(page);
  auto* toggle = page->GetComponent<ui::Toggle>();
  ASSERT_TRUE(toggle);
  ASSERT_GE(page->transform()->childCount(), 1);
  auto* check = page->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
  ASSERT_TRUE(check);
  EXPECT_EQ(toggle->graphic.Get(), check);
}
