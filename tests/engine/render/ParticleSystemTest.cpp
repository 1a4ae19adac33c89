// Particle systems run in the engine's frame time, with or without a GL device.
#include <nlohmann/json.hpp>

#include "engine/core/EngineFixture.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// Builds particle systems from JSON as scene data would, on top of the engine fixture. Components
// are registered before any object is built, since Make names its component by type.
class ParticleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents();
    RenderSystem::Get().SetDevice(nullptr);  // headless
  }
  // Callers give only the fields they care about; the type is added to the copy inside the entry.
  // The returned pointer belongs to the built object and is no use once that object is destroyed.
  ParticleSystem* Make(const json& fields, const std::string& name = "Fx", Transform* parent = nullptr) {
    json entry = {{"name", name}, {"components", json::array({fields})}};
    entry["components"][0]["type"] = "ParticleSystem";
    GameObject* obj = BuildObject(entry, parent, Engine::Get().ActiveScene(), "test");
    return obj->GetComponent<ParticleSystem>();
  }
};

}  // namespace

TEST_F(ParticleTest, ANonLoopingSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem* p = Make({{"looping", false}, {"duration", 1.0}, {"rateOverTime", 20},
                            {"startLifetime", 0.5}});
  EXPECT_TRUE(p->isPlaying());  // playOnAwake
  Frames(30);                   // 0.5 s
  EXPECT_TRUE(p->isEmitting());
  // 20 a second for 0.5 s makes 10, and none has reached the 0.5 s lifetime for certain; the
  // margin of 1 allows for rounding at a frame's edge.
  EXPECT_NEAR(static_cast<int>(p->particleCount()), 10, 1);
  // 63 frames are 1.05 s, just past the duration of 1 s. Particles born near the end live until
  // about 1.5 s, which the next 30 frames pass.
  Frames(33);  // past the duration: no more births, the last ones still live
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());
  EXPECT_GT(p->particleCount(), 0u);
  Frames(30);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleTest, StopEndsPlayingAtOnceAndClearRemovesTheParticles) {
  ParticleSystem* p = Make({{"rateOverTime", 60}, {"startLifetime", 1.0}});
  Frames(30);
  const size_t alive = p->particleCount();
  ASSERT_GT(alive, 20u);
  p->Stop();
  // Unlike a system that runs out by itself, a stopped one no longer counts as playing although
  // its particles are still alive.
  EXPECT_FALSE(p->isPlaying());
  Frames(1);
  EXPECT_LE(p->particleCount(), alive);  // no new ones; the old ones live out their time
  EXPECT_GT(p->particleCount(), 0u);
  // 61 frames since the stop, longer than the 1 s lifetime, so even the youngest particle is gone.
  Frames(60);
  EXPECT_EQ(p->particleCount(), 0u);

  p->Play();
  Frames(10);
  ASSERT_GT(p->particleCount(), 0u);
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0u);
  // Clearing takes the particles away without stopping the system.
  EXPECT_TRUE(p->isPlaying());
  p->Stop(true, true);
  Frames(5);
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleTest, ChildSystemsPlayAndStopWithTheirParent) {
  ParticleSystem* parent = Make({{"playOnAwake", false}, {"rateOverTime", 30}}, "Boom");
  ParticleSystem* child = Make({{"playOnAwake", false}, {"rateOverTime", 30}}, "Smoke", parent->transform());
  ParticleSystem* grandchild = Make({{"playOnAwake", false}}, "Ember", child->transform());
  ParticleSystem* off = Make({{"playOnAwake", false}}, "Off", parent->transform());
  off->gameObject()->SetActive(false);
  EXPECT_FALSE(child->isPlaying());

  // Play reaches down through every level, so the grandchild starts although it is not a direct
  // child.
  parent->Play();
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  EXPECT_FALSE(off->isPlaying());  // inactive objects are left out
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());
  EXPECT_FALSE(grandchild->isPlaying());

  parent->Play(false);  // only itself
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  parent->Stop(false);
  // Restarts the grandchild, which the earlier parent->Stop() had ended, and leaves the parent
  // stopped.
  child->Play();  // a child plays its own children, not its parent
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
}

TEST_F(ParticleTest, BurstsComeOutAtTheirTimeAndRepeatEachLoop) {
  // The bursts are listed out of time order on purpose. A 5 s lifetime outlasts the test, so the
  // counts simply add up: 5 at the start, 5 + 7 = 12 after 31 frames (0.52 s), and 12 + 5 = 17
  // after 61 frames (1.02 s).
  ParticleSystem* p = Make({{"rateOverTime", 0}, {"duration", 1.0}, {"startLifetime", 5},
                            {"bursts", {{{"time", 0.5}, {"count", 7}}, {{"time", 0}, {"count", 5}}}}});
  EXPECT_EQ(p->particleCount(), 5u);  // the burst at 0 shows in the frame it is played
  Frames(29);
  EXPECT_EQ(p->particleCount(), 5u);
  Frames(2);
  EXPECT_EQ(p->particleCount(), 12u);
  Frames(30);  // the second loop starts with its own burst at 0
  EXPECT_EQ(p->particleCount(), 17u);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndSimulationSpace) {
  struct Case {
    const char* space;
    bool followsEmitter;
  };
  for (Case c : {Case{"world", false}, Case{"local", true}}) {
    SCOPED_TRACE(c.space);
    ParticleSystem* p = Make({{"playOnAwake", false}, {"rateOverTime", 0}, {"startSpeed", 2.0},
                              {"startLifetime", 10}, {"gravity", 4.0}, {"simulationSpace", c.space},
                              {"shape", {{"type", "cone"}, {"angle", 0}}}});
    p->transform()->SetPosition({1, 0, 0});
    p->Emit(1);
    // Steps by hand, 50 * 0.01 = 0.5 s, without running engine frames. The fall is 4 * 0.5 * 0.5 /
    // 2 = 0.5; its wider tolerance allows for the error of adding gravity in steps.
    for (int i = 0; i < 50; ++i) p->Simulate(0.01f);
    std::vector<Billboard> out;
    p->CollectBillboards(out);
    ASSERT_EQ(out.size(), 1u);
    // Along forward at 2 units/s for 0.5 s while gravity pulls it down by g t^2 / 2.
    EXPECT_NEAR(out[0].position.z, 1.0f, 1e-4f);
    EXPECT_NEAR(out[0].position.y, -0.5f, 0.02f);
    // The emitter moves after the birth at x = 1. A world-space particle stays there, a local one
    // is drawn at the emitter's new x = 3.
    p->transform()->SetPosition({3, 0, 0});
    out.clear();
    p->CollectBillboards(out);
    EXPECT_NEAR(out[0].position.x, c.followsEmitter ? 3.0f : 1.0f, 1e-4f);
    Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(ParticleTest, ColourAndSizeChangeOverALife) {
  ParticleSystem* p = Make({{"playOnAwake", false}, {"startLifetime", 1.0}, {"startSize", 0.5},
                            {"startColor", {1, 1, 1, 1}}, {"colorOverLifetime", {{1, 0, 0, 1}, {0, 0, 1, 0}}},
                            {"sizeOverLifetime", {1.0, 2.0, 0.0}}});
  p->Emit(1);
  // A quarter of the 1 s life. Colour is a quarter of the way from the first to the second: red
  // 0.75, blue 0.25, alpha 0.75. The three sizes lie at 0, 0.5 and 1 of the life, so this is
  // halfway between 1 and 2, and 0.5 * 1.5 = 0.75.
  p->Simulate(0.25f);
  std::vector<Billboard> out;
  p->CollectBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].color.r, 0.75f, 1e-4f);
  EXPECT_NEAR(out[0].color.b, 0.25f, 1e-4f);
  EXPECT_NEAR(out[0].color.a, 0.75f, 1e-4f);
  EXPECT_NEAR(out[0].size.x, 0.5f * 1.5f, 1e-4f);
}

TEST_F(ParticleTest, HeadlessRunsGiveTheSameParticlesEveryTime) {
  auto run = [&] {
    ParticleSystem* p = Make({{"rateOverTime", 25}, {"startSpeed", {0.5, 2.0}}, {"startLifetime", {0.5, 1.5}},
                              {"shape", {{"type", "sphere"}, {"radius", 0.3}}}}, "Sparks");
    Frames(45);
    // Copied, because the system that owns the particles is destroyed on the next line.
    std::vector<ParticleSystem::Particle> ps = p->particles();
    Destroy(p->gameObject());
    Frames(1);
    return ps;
  };
  auto a = run(), b = run();
  // Equal sizes must be certain before the loop indexes b by a's length.
  ASSERT_EQ(a.size(), b.size());
  // About 18 are born in 0.75 s, and the dozen or so from the last 0.5 s cannot have died yet, as
  // 0.5 s is the shortest lifetime.
  ASSERT_GT(a.size(), 10u);
  // Compared exactly, with no tolerance: both runs must draw the same random numbers and take the
  // same steps.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // Different particles inside a run: the randomness is real.
  EXPECT_NE(a[0].velocity, a[1].velocity);
}
