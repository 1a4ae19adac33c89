// One physics step of a run: the car driving down a track of 300 static colliders (road slabs,
// walls and trigger gates), and the pair of downward ground probes it casts every step.
#include <benchmark/benchmark.h>

#include "engine/physics/CollisionWorld.hpp"

using namespace engine;

namespace {

constexpr ColliderId kCar = 1;
constexpr float kTrackLength = 200.0f;
constexpr float kStepLength = 0.46f;  // 23 units a second at 50 steps a second

void BuildTrack(CollisionWorld& world) {
  BoxDesc car;
  car.size = {1.0f, 0.5f, 2.0f};
  car.dynamic = true;
  world.AddBox(kCar, car, {{0, 0.24f, 0}});  // resting slightly in the road: a contact as in play
  for (int i = 0; i < 100; ++i) {
    float z = i * 2.0f;
    BoxDesc road;
    road.size = {6.0f, 0.5f, 2.0f};
    world.AddBox(100 + i, road, {{0, -0.25f, z}});
    BoxDesc wall;
    wall.size = {0.5f, 1.0f, 2.0f};
    world.AddBox(300 + i, wall, {{(i % 2 == 0) ? -3.25f : 3.25f, 0.5f, z}});
    BoxDesc gate;
    gate.size = {6.0f, 2.0f, 0.5f};
    gate.isTrigger = true;
    world.AddBox(500 + i, gate, {{0, 1.0f, z + 1.0f}});
  }
}

void BM_StepCarAnd300Statics(benchmark::State& state) {
  CollisionWorld world;
  BuildTrack(world);
  float z = 0.0f;
  size_t events = 0;
  for (auto _ : state) {
    z += kStepLength;
    if (z > kTrackLength) z = 0.0f;
    world.SetTransform(kCar, {{0, 0.24f, z}});
    world.Step();
    events += world.Events().size();
  }
  benchmark::DoNotOptimize(events);
  state.counters["eventsPerStep"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StepCarAnd300Statics)->Repetitions(9)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_RaycastPair(benchmark::State& state) {
  CollisionWorld world;
  BuildTrack(world);
  world.SetTransform(kCar, {{0, 0.24f, 57.3f}});
  world.Step();
  int hits = 0;
  for (auto _ : state) {
    // The probes start inside the car's box, which they must not hit.
    hits += world.Raycast({-0.4f, 0.2f, 57.3f}, {0, -1, 0}, 10.0f).has_value();
    hits += world.Raycast({0.4f, 0.2f, 57.3f}, {0, -1, 0}, 10.0f).has_value();
  }
  if (hits != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a probe missed");
}
BENCHMARK(BM_RaycastPair)->Repetitions(9)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
