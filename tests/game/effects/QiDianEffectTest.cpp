// The start line during the countdown and on a scheme change, on the generator's own start piece.
#include "effects/QiDianEffect.hpp"

#include <array>
#include <vector>

#include "EffectsFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "GameComponents.hpp"
#include "track/TrackSpawn.hpp"

using engine::Vector3;

namespace {
class QiDianEffectTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterTrackComponents();
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Track3/TrackSpawn");
    ASSERT_TRUE(prefab) << "generated assets missing below " << EffectsAssetRoot();
    engine::Instantiate(prefab);
    ASSERT_TRUE(TrackSpawn::Instance());
    q = engine::GameObject::Create("QiDianEffect")->AddComponent<QiDianEffect>();
    Frames(1);
  }
  // Bars 0-3 grow along y, 4 and 5 along z, the laser along y.
  float BarHeight(int i) const {
    Vector3 s = q->dabaiObj[i]->transform()->localScale();
    return i < 4 ? s.y : s.z;
  }
  float LaserLength() const { return q->jiGuangObj->transform()->localScale().y; }
  QiDianEffect* q = nullptr;
};
}  // namespace

TEST_F(QiDianEffectTest, ResetFlattensTheStartPiecesBarsAndTintsTheLightsForTheScheme) {
  q->RestAllEffect(1);
  ASSERT_EQ(q->dabaiObj.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(q->dabaiObj[i]) << "bar " << i;
    EXPECT_EQ(BarHeight(i), 0.0f) << "bar " << i;
  }
  EXPECT_EQ(q->dabaiObj[4]->transform()->localScale(), Vector3(100.0f, 100.0f, 0.0f));
  ASSERT_TRUE(q->jiGuangObj);
  EXPECT_EQ(q->jiGuangObj->transform()->localScale(), Vector3(100.0f, 0.0f, 100.0f));
  EXPECT_EQ(q->dabai->GetColor(), V(engine::Color::From255(0, 29, 4)));
  EXPECT_EQ(q->xiaobai->GetColor(), V(engine::Color::From255(1, 56, 9)));
  EXPECT_EQ(q->languang_b->GetColor(), V(engine::Color::From255(0, 31, 5)));
  // The materials are the ones the start piece's lights are drawn with.
  EXPECT_EQ(q->dabai, engine::RenderAssets::LoadMaterial("dabai_Mat"));
}

TEST_F(QiDianEffectTest, CountdownRaisesTheBarsAndLightsThemInTheRunsColours) {
  struct Case {
    int id;
    int pair;  // the laser's colours: an id without a pair reads as 0
  } cases[] = {{0, 0}, {3, 3}, {9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    q->RestAllEffect(0);
    q->OnXiaoBaiEffectShow(c.id < 4 ? c.id : 0);
    Seconds(1.0f);
    q->OnDaBaiEffectShow(c.id < 4 ? c.id : 0);
    Seconds(1.0f);
    q->OnJiGuangEffectShowe(c.id);
    Seconds(1.0f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(BarHeight(i), 100.0f) << "bar " << i;
    EXPECT_FLOAT_EQ(LaserLength(), 100.0f);
    EXPECT_EQ(q->dabai->GetColor(), glm::vec4(1.0f));
    EXPECT_EQ(q->languang_b->GetColor(), V(q->languang_b_ColorList[2 * c.pair + 1]));
    Seconds(6.0f);
  }
}

TEST_F(QiDianEffectTest, ASecondCountdownBeforeAnyResetRaisesTheBarsAgainFromZero) {
  q->OnDaBaiEffectShow(0);
  q->OnJiGuangEffectShowe(0);
  Seconds(0.5f);
  ASSERT_FLOAT_EQ(BarHeight(0), 100.0f);
  q->OnDaBaiEffectShow(0);
  q->OnJiGuangEffectShowe(0);
  Frames(1);  // a sixth of the 0.1 s rise on its ease-out curve
  EXPECT_LT(BarHeight(0), 80.0f);
  EXPECT_LT(BarHeight(5), 80.0f);
  EXPECT_LT(LaserLength(), 80.0f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(BarHeight(0), 100.0f);
}

TEST_F(QiDianEffectTest, SmallLightsFlashFromTheSchemeColourToWhiteForAboutSixSeconds) {
  const glm::vec4 dim = V(q->xiaobaiColorList[2]), white(1.0f);
  engine::RoutineHandle flashes = q->StartCoroutine(q->XiaoBaiEffectMethod(2));
  EXPECT_LT(Gap(q->xiaobai->GetColor(), dim), 0.05f);
  Frames(2);
  const glm::vec4 partWay = q->xiaobai->GetColor();
  EXPECT_GT(Gap(partWay, dim), 0.1f);
  EXPECT_GT(Gap(partWay, white), 0.1f);
  // 0.5 s, then five flashes of a second with a second's wait each; the routine ends as it starts
  // the seventh, which runs its second on the game manager.
  Seconds(5.35f);
  EXPECT_TRUE(flashes.Running());
  Seconds(0.2f);
  EXPECT_FALSE(flashes.Running());
  Seconds(1.1f);
  EXPECT_EQ(q->xiaobai->GetColor(), white);
  Seconds(1.0f);
  EXPECT_EQ(q->xiaobai->GetColor(), white);
}

// Every colour of the start line's and the schemes' tables, entry by entry, as the game's
// palette gives them (0 to 255): the components' lists must hold exactly these.
TEST_F(QiDianEffectTest, ColourListsHoldThePalette) {
  using RGB = std::array<int, 3>;
  const RGB white{255, 255, 255};
  const struct {
    const char* name;
    const std::vector<engine::Color>& list;
    std::vector<RGB> want;
  } lists[] = {
      {"dabaiColorList", q->dabaiColorList, {{5, 32, 53}, {0, 29, 4}, {73, 0, 29}, {58, 17, 0}, white}},
      {"xiaobaiColorList", q->xiaobaiColorList, {{0, 74, 82}, {1, 56, 9}, {73, 0, 22}, {73, 14, 0}, white}},
      {"languang_b_ColorList", q->languang_b_ColorList,
       {{0, 24, 31}, {0, 192, 255}, {0, 31, 5}, {0, 255, 41}, {106, 0, 34}, {255, 0, 80}, {65, 21, 0}, {255, 80, 0}}},
      {"languang_c_colorList", q->languang_c_colorList,
       {{0, 66, 75}, {0, 255, 255}, {0, 80, 13}, {0, 255, 40}, {75, 0, 31}, {255, 0, 104}, {75, 23, 0}, {255, 76, 0}}},
      {"baiguang_c_colorList", q->baiguang_c_colorList,
       {{0, 54, 72}, {0, 192, 255}, {0, 65, 14}, {0, 255, 52}, {80, 0, 25}, {226, 82, 133}, {63, 21, 0}, {255, 85, 0}}},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(l.list.size(), l.want.size());
    for (size_t i = 0; i < l.want.size(); ++i) {
      const engine::Color want = engine::Color::From255(l.want[i][0], l.want[i][1], l.want[i][2]);
      EXPECT_LT(Gap(V(l.list[i]), V(want)), 1e-6f) << "entry " << i;
    }
  }
}
