// The game manager's colour fades, breathing loops, their common stop, and the number pop.
#include <memory>

#include "EffectsFixture.hpp"

using engine::Color;
using engine::Material;

namespace {
class ColorFadeTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    mat = std::make_shared<Material>("Unlit");
    mat->SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  }
  std::shared_ptr<Material> mat;
};
}  // namespace

TEST_F(ColorFadeTest, FadeChasesItsTargetFromTheGivenOrTheCurrentColour) {
  const Color to(1.0f, 0.0f, 0.0f, 1.0f);
  struct Case {
    const char* what;
    Color from;
    glm::vec4 firstFrom;  // the colour the fade starts from
  } cases[] = {{"opaque black: from the current colour", Color(0, 0, 0, 1), {0.2f, 0.4f, 0.6f, 1.0f}},
               {"a colour of its own", Color(0, 1, 0, 1), {0.0f, 1.0f, 0.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mat->SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    int done = 0;
    gm->ChangeColor(mat, c.from, to, 1.0f, [&] { ++done; });
    // The first step runs at once, with at most one frame's worth of the way done.
    EXPECT_LT(Gap(mat->GetColor(), c.firstFrom), 0.02f);
    Seconds(0.25f);
    // Read back each frame, the colour has come further than a straight line's quarter.
    const float straight = 0.25f;
    const float came = (mat->GetColor().r - c.firstFrom.r) / (to.r - c.firstFrom.r);
    EXPECT_GT(came, straight + 0.1f);
    EXPECT_LT(came, 1.0f);
    EXPECT_EQ(done, 0);
    Seconds(0.8f);
    EXPECT_EQ(mat->GetColor(), V(to));
    EXPECT_EQ(done, 1);
    Seconds(0.5f);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(ColorFadeTest, BreathingSwingsBothWaysUntilStoppedAndTheStopEndsFadesToo) {
  const Color a(0.0f, 0.2f, 0.3f, 1.0f), b(0.0f, 1.0f, 1.0f, 1.0f);
  gm->DoBreathChangColor(mat, a, b, 1.0f);
  EXPECT_FALSE(gm->stopBreath);
  EXPECT_LT(Gap(mat->GetColor(), V(a)), 1e-5f);
  // Three swings: at each turn the colour is exactly the end it reached.
  const glm::vec4 ends[] = {V(b), V(a), V(b)};
  for (const glm::vec4& end : ends) {
    float closest = 1.0f;
    for (int f = 0; f < 63; ++f) {
      Frames(1);
      closest = std::min(closest, Gap(mat->GetColor(), end));
    }
    EXPECT_LT(closest, 1e-5f);
  }
  auto other = std::make_shared<Material>("Unlit");
  other->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  bool fadeDone = false;
  gm->ChangeColor(other, Color(0, 0, 0, 1), Color(1, 1, 1, 1), 1.0f, [&] { fadeDone = true; });
  Seconds(0.3f);
  gm->StopDoBreathChangColor();
  EXPECT_TRUE(gm->stopBreath);
  const glm::vec4 breathHeld = mat->GetColor(), fadeHeld = other->GetColor();
  Seconds(3.0f);
  EXPECT_EQ(mat->GetColor(), breathHeld);
  EXPECT_EQ(other->GetColor(), fadeHeld);
  EXPECT_FALSE(fadeDone);
  // A new loop clears the stop switch and swings again.
  gm->DoBreathChangColor(mat, a, b, 1.0f);
  EXPECT_FALSE(gm->stopBreath);
  Seconds(0.5f);
  EXPECT_NE(mat->GetColor(), V(a));
}

TEST_F(ColorFadeTest, NumberPopsFromAThirdBackToItsOwnScaleAndAMissingOneIsLogged) {
  engine::GameObject* sign = engine::GameObject::Create("NumPoint");
  sign->transform()->SetLocalScale(engine::Vector3(1.5f));
  gm->OnChangeNumScale(sign);
  EXPECT_NEAR(sign->transform()->localScale().x, 0.3f, 1e-5f);
  Seconds(0.25f);
  EXPECT_NEAR(sign->transform()->localScale().y, 0.3f + (1.5f - 0.3f) * 0.5f, 0.03f);  // linear
  Seconds(0.3f);
  EXPECT_NEAR(sign->transform()->localScale().z, 1.5f, 1e-5f);

  engine::LogCapture log;
  gm->OnChangeNumScale(nullptr);
  EXPECT_TRUE(log.Contains("错误！！！num缩放空了"));
}
