// One physics step of a run: the car driving down a track of 300 static colliders (road slabs,
// walls and trigger gates), and the pair of downward ground probes it casts every step.
#include <benchmark/benchmark.h>

#include "engine/core/Core.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionWorld.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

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

// The same track as scene objects: 100 pieces of three colliders each, and the car with its
// rigidbody. Measures the physics turn of a fixed step (finding the moved colliders among all,
// detection, callbacks) and the game's probe pair, which first looks for moved colliders too.
GameObject* BuildScene() {
  Engine::Get().Init();
  GameObject* car = GameObject::Create("Car");
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.0f, 0.5f, 2.0f};
  car->AddComponent<Rigidbody>();
  car->transform()->SetPosition({0, 0.24f, 0});
  for (int i = 0; i < 100; ++i) {
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetPosition({0, 0, i * 2.0f});
    auto add = [&](const char* name, Vector3 at, Vector3 size, bool trigger) {
      GameObject* o = GameObject::Create(name, piece->transform());
      o->transform()->SetLocalPosition(at);
      auto* c = o->AddComponent<BoxCollider>();
      c->size = size;
      c->isTrigger = trigger;
    };
    add("Road", {0, -0.25f, 0}, {6.0f, 0.5f, 2.0f}, false);
    add("Wall", {(i % 2 == 0) ? -3.25f : 3.25f, 0.5f, 0}, {0.5f, 1.0f, 2.0f}, false);
    add("Gate", {0, 1.0f, 1.0f}, {6.0f, 2.0f, 0.5f}, true);
  }
  return car;
}

void BM_SceneFixedStep(benchmark::State& state) {
  GameObject* car = BuildScene();
  PhysicsSystem& physics = PhysicsSystem::Get();
  float z = 0.0f;
  for (auto _ : state) {
    z += kStepLength;
    if (z > kTrackLength) z = 0.0f;
    car->transform()->SetPosition({0, 0.24f, z});
    physics.FixedStep(Time::fixedDeltaTime);
  }
  Engine::Get().Shutdown();
}
BENCHMARK(BM_SceneFixedStep)->Repetitions(9)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_ScenePhysicsRaycastPair(benchmark::State& state) {
  BuildScene();
  PhysicsSystem::Get().FixedStep(Time::fixedDeltaTime);
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits += Physics::Raycast({-0.4f, 0.2f, 57.3f}, {0, -1, 0}, hit, 10.0f);
    hits += Physics::Raycast({0.4f, 0.2f, 57.3f}, {0, -1, 0}, hit, 10.0f);
  }
  if (hits != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a probe missed");
  Engine::Get().Shutdown();
}
BENCHMARK(BM_ScenePhysicsRaycastPair)->Repetitions(9)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
