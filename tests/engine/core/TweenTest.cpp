/*
 * Runs tweens on live objects by stepping frames of 1/60 s and checks where they start, pass and
 * end, and what they report. Progress and completion reach the object as messages by name, which
 * Panel registers in Awake and stores for the tests to read. The last test calls the easing curves
 * directly.
 */
#include "EngineFixture.hpp"

using namespace engine;

namespace {

class Panel : public Component {
  SKID_COMPONENT(Panel)
 public:
  void Awake() override {
    RegisterMessage("PanelCloseEndMethod", [this](const std::any& a) {
      ++closes;
      // The pointer form gives null when the message carries something else, so the close is still
      // counted and arg stays as it was.
      if (auto* go = std::any_cast<GameObject*>(&a)) arg = *go;
    });
    // The value form throws if the message does not hold exactly a float.
    RegisterMessage("TryTextUpdate", [this](const std::any& a) { values.push_back(std::any_cast<float>(a)); });
  }
  int closes = 0;
  GameObject* arg = nullptr;
  std::vector<float> values;
};

TEST_F(EngineTest, MoveTweenReachesGoalAndCompletesOnce) {
  GameObject* go = GameObject::Create("Panel");
  auto* p = go->AddComponent<Panel>();
  Tween::MoveTo(go, Tween::Args("y", -2000.0f, "islocal", true, "time", 0.3f, "easeType", "linear",
                                "oncomplete", "PanelCloseEndMethod", "oncompleteparams", go));
  Frames(9);  // 0.15 s: halfway on a linear curve
  EXPECT_NEAR(go->transform()->localPosition().y, -1000.0f, 1.0f);
  EXPECT_EQ(p->closes, 0);
  // Takes the total to 29 frames, about 0.48 s against a length of 0.3 s, so a second completion
  // would have time to show up.
  Frames(20);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().y, -2000.0f);
  EXPECT_EQ(p->closes, 1);
  EXPECT_EQ(p->arg, go);
  EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(EngineTest, PingPongValueStaysBetweenItsEnds) {
  GameObject* go = GameObject::Create("Panel");
  auto* p = go->AddComponent<Panel>();
  Tween::ValueTo(go, Tween::Args("from", 1.0f, "to", 0.0f, "time", 1.0f, "easeType", "linear", "loopType",
                                 "pingPong", "onupdate", "TryTextUpdate"));
  // Three seconds at one second per leg: down to 0, back up to 1 and down again.
  Frames(180);
  ASSERT_GT(p->values.size(), 100u);
  // Each starts at the opposite end, so neither bound can pass unless the values really got there.
  float lo = 1, hi = 0;
  for (float v : p->values) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.05f);  // it got to the far end and came back
  EXPECT_GT(hi, 0.95f);
  EXPECT_EQ(Tween::Count(go), 1);  // still running
  Tween::Stop(go);
  size_t n = p->values.size();
  Frames(5);
  EXPECT_EQ(p->values.size(), n);
}

TEST_F(EngineTest, ScaleFromStartsAtGivenAndReturnsToOwn) {
  GameObject* go = GameObject::Create("Text");
  go->transform()->SetLocalScale({1, 1, 1});
  // The given scale is the start and the object's own scale of 1 is the goal, the reverse of
  // ScaleTo.
  Tween::ScaleFrom(go, Tween::Args("scale", Vector3(2, 2, 2), "time", 0.7f));
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);  // jumps at once
  Frames(2);
  float early = go->transform()->localScale().x;
  EXPECT_LT(early, 2.0f);
  EXPECT_GT(early, 1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
}

TEST_F(EngineTest, SingleAxisScaleLeavesOtherAxes) {
  GameObject* go = GameObject::Create("Fold");
  go->transform()->SetLocalScale({1, 0, 1});
  Tween::ScaleTo(go, Tween::Args("y", 1.0f, "time", 0.3f, "easeType", "linear"));
  // Half a second, past the 0.3 s length. Only y was given, so x and z must keep their 1.
  Frames(30);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(EngineTest, TweenDiesWithItsObjectAndDelayWaits) {
  GameObject* go = GameObject::Create("Gone");
  Tween::MoveTo(go, Tween::Args("x", 5.0f, "time", 1.0f, "delay", 0.5f));
  // 20 frames are about 0.33 s, inside the 0.5 s delay.
  Frames(20);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 0.0f);  // still in its delay
  Destroy(go);
  // Only 22 frames have passed of a tween that needs 1.5 s with its delay, so a count of 0 comes
  // from the destroyed object and not from a finished tween.
  Frames(2);
  EXPECT_EQ(Tween::CountAll(), 0);
}

TEST_F(EngineTest, EaseCurvesHitTheirEnds) {
  for (const char* name : {"linear", "easeInOutSine", "easeOutExpo", "easeOutCubic", "easeInOutQuad", "spring"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(ease::Apply(name, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(ease::Apply(name, 1.0f), 1.0f, 1e-3f);
  }
  // The curve is symmetric, so half the time is half the way.
  EXPECT_NEAR(ease::Apply("easeInOutSine", 0.5f), 0.5f, 1e-4f);
  // This curve does most of its way early: 1 - 2^(-10 * 0.2) = 0.75 at a fifth of the time.
  EXPECT_GT(ease::Apply("easeOutExpo", 0.2f), 0.7f);
}

}  // namespace
