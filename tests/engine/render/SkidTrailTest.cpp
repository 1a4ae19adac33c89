// The skid ribbon's points, strips and lifetime, without a GL device.
#include <nlohmann/json.hpp>

#include "engine/core/EngineFixture.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SkidTrail.hpp"

using namespace engine;

namespace {

class SkidTrailTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents();
    RenderSystem::Get().SetDevice(nullptr);
    obj = GameObject::Create("Skid");
    trail = obj->AddComponent<SkidTrail>();
    trail->minVertexDistance = 0.05f;
    trail->width = 0.2f;
  }
  // Moves the object to each point in turn, one frame each.
  void Drive(const std::vector<glm::vec3>& path) {
    for (auto p : path) {
      obj->transform()->SetPosition(p);
      Frames(1);
    }
  }
  static std::vector<glm::vec3> Line(glm::vec3 from, glm::vec3 step, int n) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) out.push_back(from + step * float(i));
    return out;
  }
  GameObject* obj = nullptr;
  SkidTrail* trail = nullptr;
};

}  // namespace

TEST_F(SkidTrailTest, LaysAFlatRibbonAcrossTheWayItMoves) {
  Drive(Line({0, 0, 0}, {0, 0, 0.1f}, 11));  // 1 unit along +z
  ASSERT_EQ(trail->points().size(), 11u);
  for (const auto& p : trail->points()) EXPECT_NEAR(p.right.x, 1.0f, 1e-5f);  // right of +z is +x
  const Mesh& m = trail->RibbonMesh();
  EXPECT_EQ(m.TriangleCount(), 20u);
  const Bounds b = m.LocalBounds();
  EXPECT_NEAR(b.min.x, -0.1f, 1e-5f);
  EXPECT_NEAR(b.max.x, 0.1f, 1e-5f);
  EXPECT_NEAR(b.max.z, 1.0f, 1e-5f);
  EXPECT_NEAR(b.Size().y, 0.0f, 1e-6f);

  Frames(30);  // standing still lays nothing
  EXPECT_EQ(trail->points().size(), 11u);
  Drive({{0, 0, 1.02f}});  // nor does a step shorter than minVertexDistance
  EXPECT_EQ(trail->points().size(), 11u);
}

TEST_F(SkidTrailTest, AJumpStartsANewStripInsteadOfAStreak) {
  Drive(Line({0, 0, 0}, {0.1f, 0, 0}, 5));
  Drive(Line({0, 0, 5}, {0.1f, 0, 0}, 5));  // teleported 5 units away
  ASSERT_EQ(trail->points().size(), 10u);
  EXPECT_TRUE(trail->points()[5].startsStrip);
  EXPECT_EQ(trail->RibbonMesh().TriangleCount(), 16u);  // two strips of four quads
  EXPECT_NEAR(trail->points()[6].right.z, -1.0f, 1e-5f);  // heading +x: right is -z
}

TEST_F(SkidTrailTest, DetachedRibbonsStayAndStopGrowing) {
  auto* car = GameObject::Create("Car");
  auto* holder = GameObject::Create("Skid Trails Right");
  obj->transform()->SetParent(car->transform(), false);
  trail->Clear();
  for (int i = 0; i < 10; ++i) {
    car->transform()->SetPosition({0, 0, 0.1f * i});
    Frames(1);
  }
  const auto laid = trail->points();
  ASSERT_GE(laid.size(), 9u);
  obj->transform()->SetParent(holder->transform());
  for (int i = 0; i < 10; ++i) {
    holder->transform()->Translate({0.3f, 0, 0}, true);
    car->transform()->Translate({0, 0, 0.3f}, true);
    Frames(1);
  }
  ASSERT_EQ(trail->points().size(), laid.size());
  for (size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(trail->points()[i].position, laid[i].position);
}

TEST_F(SkidTrailTest, PointsOutliveTheirLifetimeOnlyWhenKept) {
  struct Case {
    float lifetime;
    size_t left;
  };
  for (Case c : {Case{0.0f, 10u}, Case{0.5f, 0u}}) {
    SCOPED_TRACE(c.lifetime);
    trail->lifetime = c.lifetime;
    trail->Clear();
    Drive(Line({0, 0, 0}, {0, 0, 0.1f}, 10));
    Frames(40);
    EXPECT_EQ(trail->points().size(), c.left);
  }
  // Fading: a point in its last stretch of life is drawn translucent.
  trail->lifetime = 1.0f;
  trail->Clear();
  Drive(Line({0, 0, 5}, {0, 0, 0.1f}, 3));
  Frames(50);
  const Mesh& m = trail->RibbonMesh();
  ASSERT_FALSE(m.Data().colors.empty());
  EXPECT_LT(m.Data().colors.front().a, 1.0f);
  EXPECT_GT(m.Data().colors.front().a, 0.0f);
}
