/*
 * Checks coroutines run by the engine's frame loop: waits for time, for the next frame, for the
 * end of a frame and for a child routine, and the ways a routine is stopped. Runner's routines
 * append to its log before and after their waits, so the order and number of entries show when
 * each one was resumed. A routine runs up to its first wait inside StartCoroutine; after that it
 * moves on only as the tests step frames.
 */
#include "EngineFixture.hpp"

using namespace engine;

namespace {

class Runner : public Component {
  SKID_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  // The id is taken by value because the coroutine's frame keeps its own copy, which outlives the
  // call. With "a" and 2 the log gets "a2" at once, "a1" after one second and "ago" after two.
  Routine Countdown(std::string id, int n) {
    for (int i = n; i > 0; --i) {
      log.push_back(id + std::to_string(i));
      co_await WaitForSeconds(1.0f);
    }
    log.push_back(id + "go");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("f" + std::to_string(Time::frameCount));
      co_await NextFrame();
    }
  }
  Routine Parent() {
    log.push_back("parent-start");
    co_await Countdown("c", 1);
    log.push_back("parent-end");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    log.push_back("eof");
  }
};

TEST_F(EngineTest, TwoRoutinesStartedTogetherBothFinish) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartCoroutine(r->Countdown("a", 2));
  r->StartCoroutine(r->Countdown("b", 3));
  EngineTest::Frames(60 * 4);
  auto has = [&](const std::string& s) { return std::find(r->log.begin(), r->log.end(), s) != r->log.end(); };
  EXPECT_TRUE(has("ago"));
  EXPECT_TRUE(has("bgo"));
  EXPECT_EQ(r->log.front(), "a2");  // runs at once up to the first wait
}

TEST_F(EngineTest, WaitForSecondsTakesGameTime) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartCoroutine(r->Countdown("x", 1));
  // 59 frames of 1/60 s stay just short of the second, so only "x1" is there; two more pass it
  // with a frame to spare for rounding.
  EngineTest::Frames(59);
  EXPECT_EQ(r->log.size(), 1u);
  EngineTest::Frames(2);
  EXPECT_EQ(r->log.back(), "xgo");
}

TEST_F(EngineTest, NextFrameResumesOncePerFrame) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  // Brings the frame count to 1 before the start, so the entry logged at once is "f1" and the next
  // two resumes give "f2" and "f3".
  EngineTest::Frames(1);
  r->StartCoroutine(r->Frames(3));
  EngineTest::Frames(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(EngineTest, AwaitingAChildRoutineWaitsForIt) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartCoroutine(r->Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-start", "c1"}));
  EngineTest::Frames(70);
  EXPECT_EQ(r->log.back(), "parent-end");
}

TEST_F(EngineTest, RoutinesEndWithOwnerStopOrDeactivation) {
  struct Case {
    const char* what;
    std::function<void(Runner*, GameObject*)> act;
  } cases[] = {
      {"stop all", [](Runner* r, GameObject*) { r->StopAllCoroutines(); }},
      {"deactivate", [](Runner*, GameObject* o) { o->SetActive(false); }},
      {"destroy", [](Runner*, GameObject* o) { Destroy(o); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Get().Init();
    GameObject* o = GameObject::Create("A");
    auto* r = o->AddComponent<Runner>();
    // Goes empty in the "destroy" row, where the plain pointer r would dangle.
    Ref<Runner> ref(r);
    RoutineHandle h = r->StartCoroutine(r->Countdown("k", 2));
    EXPECT_TRUE(h.Running());
    c.act(r, o);
    EngineTest::Frames(200);
    EXPECT_FALSE(h.Running());
    if (ref) {
      // The one entry is "k2", logged at the start; "k1" or "kgo" would mean that the routine was
      // resumed.
      EXPECT_EQ(ref->log.size(), 1u);
      ref->gameObject()->SetActive(true);
      EngineTest::Frames(200);
      EXPECT_EQ(ref->log.size(), 1u);  // a stopped routine never comes back
    }
  }
}

TEST_F(EngineTest, EndOfFrameWaitRunsAfterLateUpdate) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartCoroutine(r->EndOfFrame());
  EXPECT_TRUE(r->log.empty());
  EngineTest::Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"eof"}));
}

}  // namespace
