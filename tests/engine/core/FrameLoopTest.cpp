/*
 * Steps the engine by hand to check how elapsed time becomes fixed steps, updates, coroutine waits
 * and input edges, and that systems can be added while the engine is running them. Counter tallies
 * the callbacks it gets, and JoiningSystem makes the system list grow from inside a frame.
 */
#include "EngineFixture.hpp"

using namespace engine;

namespace {

class Counter : public Component {
  SKID_COMPONENT(Counter)
 public:
  void Update() override {
    ++updates;
    if (Input::GetMouseButtonDown(0)) ++presses;
  }
  void FixedUpdate() override { ++fixed; }
  Routine Wait(float s) {
    co_await WaitForSeconds(s);
    waited = true;
  }
  int updates = 0, fixed = 0, presses = 0;
  bool waited = false;
};

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  auto* c = GameObject::Create("A")->AddComponent<Counter>();
  Frames(60);  // one second of 1/60 s frames: 50 steps of 0.02 s
  EXPECT_EQ(c->fixed, 50);
  EXPECT_EQ(c->updates, 60);
}

TEST_F(EngineTest, TimeScaleZeroFreezesStepsAndWaitsButNotInputOrUpdate) {
  auto* c = GameObject::Create("A")->AddComponent<Counter>();
  Frames(1);
  c->StartCoroutine(c->Wait(0.1f));
  Time::timeScale = 0.0f;
  int fixedBefore = c->fixed;
  // The pointer is pressed and never released, so a single press over the 120 frames shows that
  // the down edge lasts one frame.
  Input::InjectPointer(true, {10, 10});
  Frames(120);
  EXPECT_EQ(c->fixed, fixedBefore);
  EXPECT_FALSE(c->waited);
  EXPECT_EQ(c->updates, 121);
  EXPECT_EQ(c->presses, 1);
  Time::timeScale = 1.0f;
  // Ten frames of 1/60 s give about 0.17 s of scaled time, enough for the 0.1 s wait.
  Frames(10);
  EXPECT_TRUE(c->waited);
  EXPECT_GT(c->fixed, fixedBefore);
}

TEST_F(EngineTest, SlowFrameIsCappedInSteps) {
  auto* c = GameObject::Create("A")->AddComponent<Counter>();
  Frames(1, 5.0f);  // a five-second hitch owes at most maximumDeltaTime of steps
  EXPECT_LE(c->fixed, Engine::Get().maxFixedStepsPerFrame);
  EXPECT_LE(c->fixed, static_cast<int>(Time::maximumDeltaTime / Time::fixedDeltaTime) + 1);
}

TEST_F(EngineTest, TapShorterThanAFrameStillShowsDownThenUp) {
  // Both events arrive before any frame runs; the release must be held over to the second frame,
  // or the press would be lost.
  Input::InjectPointer(true, {1, 1});
  Input::InjectPointer(false, {1, 1});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

}  // namespace

// A system that, in its BeginFrame, brings more systems into the engine (as a click handled there
// can start the first HTTP request of the process).
struct JoiningSystem : EngineSystem {
  // The engine is handed raw pointers, so each system lives in its own allocation and keeps its
  // address when the vector grows.
  std::vector<std::unique_ptr<JoiningSystem>>* pool = nullptr;
  int beginFrames = 0;
  void BeginFrame() override {
    ++beginFrames;
    // The size is tested before adding eight, so five calls take the pool from 0 to exactly 40.
    if (pool->size() >= 40) return;
    for (int i = 0; i < 8; ++i) {
      pool->push_back(std::make_unique<JoiningSystem>());
      pool->back()->pool = pool;
      Engine::Get().AddSystem(pool->back().get());
    }
  }
};

TEST_F(EngineTest, ASystemMayJoinWhileTheSystemsRun) {
  std::vector<std::unique_ptr<JoiningSystem>> pool;
  JoiningSystem first;
  first.pool = &pool;
  Engine::Get().AddSystem(&first);
  Engine::Get().Frame(1.0f / 60.0f);
  Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(first.beginFrames, 2);
  EXPECT_EQ(pool.size(), 40u);
  EXPECT_GE(pool.front()->beginFrames, 1);  // joined in the first frame, ran in it
  // The systems are locals that die before TearDown shuts the engine down, so they must be taken
  // out here.
  Engine::Get().RemoveSystem(&first);
  for (auto& s : pool) Engine::Get().RemoveSystem(s.get());
}
