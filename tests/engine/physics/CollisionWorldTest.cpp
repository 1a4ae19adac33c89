/*
 * Drives CollisionWorld directly, with no game objects: tests place boxes or a mesh by id, step
 * the world and compare what Events(), Raycast() or Stats() give back. The fixture puts a dynamic
 * car box at the origin first, and MoveCar poses it and steps once. StepAndDescribe turns the
 * events of that step into text such as "enter 1-10", so comparing lists checks order as well as
 * content. Overlaps carry over from one step to the next, so the sequence of moves inside a test
 * matters. Tests that need different ids or a clean state for each case build a world of their
 * own.
 */
#include "engine/physics/CollisionWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

using namespace engine;

namespace {

constexpr ColliderId kCar = 1;

// A positive angle turns +z toward +x: Yaw(90) takes (0, 0, 2) to (2, 0, 0), which the rotation
// cases below rely on.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
ColliderPose At(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0), glm::vec3 s = glm::vec3(1)) {
  return {p, r, s};
}

BoxDesc Trigger(glm::vec3 size = glm::vec3(1)) {
  BoxDesc d;
  d.size = size;
  d.isTrigger = true;
  return d;
}

BoxDesc Solid(glm::vec3 size = glm::vec3(1)) {
  BoxDesc d;
  d.size = size;
  return d;
}

// Sizes are full lengths, so the half extents are 0.5, 0.25 and 1; the expected positions in the
// tests are worked out from these. The dynamic flag matters because two static boxes are not
// paired with each other.
BoxDesc Car() {
  BoxDesc d;
  d.size = {1.0f, 0.5f, 2.0f};
  d.dynamic = true;
  return d;
}

// Labels are looked up by the enum's numeric value, so this array must keep the order of
// PhysicsEventType. A value beyond the fourth would read past its end.
std::string Describe(const PhysicsEvent& e) {
  const char* names[] = {"enter", "stay", "exit", "collision"};
  return std::string(names[static_cast<int>(e.type)]) + " " + std::to_string(e.body) + "-" +
         std::to_string(e.other);
}

// Steps exactly once and copies the events into strings, so the result can still be compared after
// later steps.
std::vector<std::string> StepAndDescribe(CollisionWorld& world) {
  world.Step();
  std::vector<std::string> out;
  for (const PhysicsEvent& e : world.Events()) out.push_back(Describe(e));
  return out;
}

using Lines = std::vector<std::string>;

// A car driving through a world of hand-placed boxes.
class CollisionWorldTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its car.
  void SetUp() override { ASSERT_TRUE(world.AddBox(kCar, Car(), At({0, 0, 0}))); }
  // The position is absolute, not an offset from the last one, and At puts the scale back to 1.
  Lines MoveCar(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0)) {
    world.SetTransform(kCar, At(p, r));
    return StepAndDescribe(world);
  }
  CollisionWorld world;
};

TEST_F(CollisionWorldTest, TriggerOverlapGivesEnterAndStayThenStayThenExit) {
  ASSERT_TRUE(world.AddBox(10, Trigger({4, 4, 1}), At({0, 0, 5})));
  // Car half length 1, trigger half depth 0.5: overlapping while the car's z is in (3.5, 6.5).
  struct Case { float z; Lines expected; };
  const Case cases[] = {
      {2.0f, {}},
      {3.0f, {}},
      {4.0f, {"enter 1-10", "stay 1-10"}},
      {5.0f, {"stay 1-10"}},
      {6.0f, {"stay 1-10"}},
      {7.0f, {"exit 1-10"}},
      {8.0f, {}},
      {5.0f, {"enter 1-10", "stay 1-10"}},  // coming back is a new overlap
  };
  // The cases share one world and run in order: the exit at z 7 is expected only because the car
  // was still inside at z 6.
  for (const Case& c : cases) {
    EXPECT_EQ(MoveCar({0, 0, c.z}), c.expected) << "car at z " << c.z;
  }
}

TEST_F(CollisionWorldTest, OneStepOrdersEntersThenStaysThenExitsThenCollisions) {
  ASSERT_TRUE(world.AddBox(10, Trigger(), At({0, 0, 0})));
  // Trigger 30 is added before 20, yet 20 is expected first within enters and stays, so the order
  // follows the ids and not the order of adding.
  ASSERT_TRUE(world.AddBox(30, Trigger(), At({0, 0, 10})));
  ASSERT_TRUE(world.AddBox(20, Trigger(), At({0, 0, 10.5f})));
  // The wall's near face is at x = 1 - 0.5 = 0.5, exactly the car's side, so touching at zero
  // depth already counts as a collision.
  ASSERT_TRUE(world.AddBox(40, Solid(), At({1.0f, 0, 10})));
  EXPECT_EQ(MoveCar({0, 0, 0}), (Lines{"enter 1-10", "stay 1-10"}));
  // One jump leaves 10 and reaches 20, 30 and the wall 40 at once.
  EXPECT_EQ(MoveCar({0, 0, 10}),
            (Lines{"enter 1-20", "enter 1-30", "stay 1-20", "stay 1-30", "exit 1-10",
                   "collision 1-40"}));
  // Standing still repeats the stays but not the collision: a solid contact is reported when it
  // begins.
  EXPECT_EQ(MoveCar({0, 0, 10}), (Lines{"stay 1-20", "stay 1-30"}));
}

TEST_F(CollisionWorldTest, OverlapCutShortGivesOneExit) {
  struct Case {
    const char* name;
    void (*cut)(CollisionWorld&);
  };
  const Case cases[] = {
      {"trigger disabled", [](CollisionWorld& w) { w.SetEnabled(10, false); }},
      {"trigger removed", [](CollisionWorld& w) { w.Remove(10); }},
      {"car disabled", [](CollisionWorld& w) { w.SetEnabled(kCar, false); }},
      {"car removed", [](CollisionWorld& w) { w.Remove(kCar); }},
      {"trigger made solid", [](CollisionWorld& w) { w.SetTrigger(10, false); }},
  };
  for (const Case& c : cases) {
    CollisionWorld w;
    ASSERT_TRUE(w.AddBox(kCar, Car(), At({0, 0, 0})));
    ASSERT_TRUE(w.AddBox(10, Trigger(), At({0, 0, 0})));
    // A second trigger that the cuts leave alone. It must go on with a stay while the car is
    // there, and get its own exit when the car is gone.
    ASSERT_TRUE(w.AddBox(11, Trigger(), At({0, 0, 0.5f})));
    StepAndDescribe(w);
    c.cut(w);
    Lines after = StepAndDescribe(w);
    // A disabled car is still contained in the world, so Contains alone can't tell that case and
    // the name is checked too.
    bool carGone = !w.Contains(kCar) || std::string(c.name) == "car disabled";
    Lines expected = carGone ? Lines{"exit 1-10", "exit 1-11"}
                             : Lines{"stay 1-11", "exit 1-10"};
    // The same pair ends as an overlap and begins as a solid contact in one step, and collisions
    // come after exits.
    if (std::string(c.name) == "trigger made solid") expected.push_back("collision 1-10");
    EXPECT_EQ(after, expected) << c.name;
    // One more step shows that the exit is not repeated.
    Lines later = StepAndDescribe(w);
    EXPECT_EQ(std::count(later.begin(), later.end(), "exit 1-10"), 0) << c.name;
  }
}

TEST_F(CollisionWorldTest, DisabledThenEnabledBeforeTheNextStepNeverEnded) {
  ASSERT_TRUE(world.AddBox(10, Trigger(), At({0, 0, 0})));
  StepAndDescribe(world);
  // Overlaps are compared from step to step, so switching off and on in between leaves no trace: a
  // lone stay, with no exit or new enter.
  world.SetEnabled(10, false);
  world.SetEnabled(10, true);
  EXPECT_EQ(StepAndDescribe(world), (Lines{"stay 1-10"}));

  world.SetEnabled(10, false);
  EXPECT_EQ(StepAndDescribe(world), (Lines{"exit 1-10"}));
  world.SetEnabled(10, true);
  EXPECT_EQ(StepAndDescribe(world), (Lines{"enter 1-10", "stay 1-10"}));
}

TEST_F(CollisionWorldTest, DisabledColliderIsInvisibleAndFollowsMovesWhenEnabled) {
  BoxDesc hidden = Trigger();
  hidden.enabled = false;
  ASSERT_TRUE(world.AddBox(10, hidden, At({0, 0, 0})));
  EXPECT_EQ(StepAndDescribe(world), Lines{});
  world.SetTransform(10, At({0, 0, 20}));  // moved while disabled
  world.SetEnabled(10, true);
  // The car stands where the trigger was first added, so an empty list shows that enabling did not
  // bring it back at its old pose.
  EXPECT_EQ(MoveCar({0, 0, 0}), Lines{});
  EXPECT_EQ(MoveCar({0, 0, 20}), (Lines{"enter 1-10", "stay 1-10"}));
}

TEST_F(CollisionWorldTest, DrivingIntoAWallReportsOneContactOnItsFace) {
  // Wall 10 wide, 4 high, 1 deep; its near face is the plane z = 5.
  ASSERT_TRUE(world.AddBox(20, Solid({10, 4, 1}), At({0, 0, 5.5f})));
  int enters = 0;
  // The car's front is at z + 1: 4.9 at z 3.9 is still clear, 5.2 at z 4.2 touches. The last step,
  // at z 4.5, is deeper but must not add a second event.
  for (float z = 0.0f; z < 4.6f; z += 0.3f) {  // first touch at z 4.2, 0.2 deep
    world.SetTransform(kCar, At({0.3f, 0.5f, z}));
    world.Step();
    for (const PhysicsEvent& e : world.Events()) {
      ASSERT_EQ(e.type, PhysicsEventType::CollisionEnter);
      ASSERT_EQ(e.body, kCar);
      ASSERT_EQ(e.other, 20u);
      ++enters;
      ASSERT_FALSE(e.contacts.empty());
      for (const ContactPoint& cp : e.contacts) {
        // The point lies on the wall's face, not on the car's front, which is already past it.
        EXPECT_NEAR(cp.point.z, 5.0f, 1e-3f);
        // The tolerance serves as a range here: x may lie anywhere from -0.2 to 0.8, the car's
        // centre plus or minus its half width.
        EXPECT_NEAR(cp.point.x, 0.3f, 0.5f + 1e-3f);  // within the car's footprint
        EXPECT_NEAR(cp.point.y, 0.5f, 0.25f + 1e-3f);
        EXPECT_NEAR(cp.normal.z, -1.0f, 1e-3f);  // out of the wall, toward the car
        EXPECT_LE(cp.separation, 0.0f);
      }
    }
  }
  EXPECT_EQ(enters, 1);
  // Backing off and hitting it again is a new contact.
  EXPECT_EQ(MoveCar({0, 0, 0}), Lines{});
  EXPECT_EQ(MoveCar({0, 0, 4.2f}), (Lines{"collision 1-20"}));
}

TEST_F(CollisionWorldTest, ContactNormalPointsFromTheOtherColliderWhicheverIdIsLower) {
  // The car is the body even when the wall's id is lower and Bullet orders the pair the other way.
  CollisionWorld w;
  // Id 0 is an ordinary, valid id, and here it belongs to the wall.
  ASSERT_TRUE(w.AddBox(0, Solid({10, 4, 1}), At({0, 0, 5.5f})));
  ASSERT_TRUE(w.AddBox(7, Car(), At({0, 0, 4.2f})));
  w.Step();
  ASSERT_EQ(w.Events().size(), 1u);
  const PhysicsEvent& e = w.Events()[0];
  EXPECT_EQ(e.body, 7u);
  EXPECT_EQ(e.other, 0u);
  ASSERT_FALSE(e.contacts.empty());
  EXPECT_NEAR(e.contacts[0].point.z, 5.0f, 1e-3f);
  EXPECT_NEAR(e.contacts[0].normal.z, -1.0f, 1e-3f);
}

TEST_F(CollisionWorldTest, RaysHitTheNearestSolidAndSkipTriggers) {
  ASSERT_TRUE(world.AddBox(30, Solid({10, 0.5f, 10}), At({0, -2.25f, 0})));  // road top at y = -2
  ASSERT_TRUE(world.AddBox(31, Trigger({10, 1, 10}), At({0, -1.0f, 0})));   // between car and road
  ASSERT_TRUE(world.AddBox(32, Solid({10, 0.5f, 10}), At({0, -6.25f, 0})));  // a lower floor
  world.Step();

  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    bool hits;
    ColliderId id;
    float distance;
  };
  // The car's top is at y = 0.25, so a ray from y = 3 travels 2.75. A ray starting inside the car
  // passes out of it and goes on to the road. Distances are in world units whatever the
  // direction's length: (0, -5, 0) still gives 2. From y = -4 the next surface down is the lower
  // floor's top at -6.25 + 0.25 = -6.
  const Case cases[] = {
      {"from above the car hits the car", {0, 3, 0}, {0, -1, 0}, 10, true, kCar, 2.75f},
      {"from inside the car reaches the road", {0, 0, 0}, {0, -1, 0}, 10, true, 30, 2.0f},
      {"beside the car reaches the road", {3, 0, 0}, {0, -1, 0}, 10, true, 30, 2.0f},
      {"unnormalised direction", {3, 0, 0}, {0, -5, 0}, 10, true, 30, 2.0f},
      {"too short", {3, 0, 0}, {0, -1, 0}, 1.5f, false, 0, 0},
      {"upward", {3, 0, 0}, {0, 1, 0}, 10, false, 0, 0},
      {"zero direction", {3, 0, 0}, {0, 0, 0}, 10, false, 0, 0},
      {"zero distance", {3, 0, 0}, {0, -1, 0}, 0, false, 0, 0},
      {"no limit", {3, 0, 0}, {0, -1, 0}, INFINITY, true, 30, 2.0f},
      {"between the floors", {3, -4, 0}, {0, -1, 0}, 10, true, 32, 2.0f},
  };
  for (const Case& c : cases) {
    auto hit = world.Raycast(c.origin, c.direction, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hits) << c.name;
    if (!hit) continue;
    EXPECT_EQ(hit->id, c.id) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    // The rays that hit go straight down, so the hit height is the origin's height less the
    // distance.
    EXPECT_NEAR(hit->point.y, c.origin.y - c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << c.name;
  }
}

TEST_F(CollisionWorldTest, RaysFollowMovedAndTiltedColliders) {
  // A ramp tilted 30 degrees about x, moved after the first step.
  glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  ASSERT_TRUE(world.AddBox(30, Solid({4, 0.2f, 4}), At({20, -3, 0}, tilt)));
  world.Step();
  // The ramp is 4 wide around x = 20, so it covers x 18 to 22 and a ray at x 40 misses it.
  EXPECT_FALSE(world.Raycast({40, 0, 0}, {0, -1, 0}, 10).has_value());
  world.SetTransform(30, At({40, -3, 0}, tilt));  // rays see it before the next step
  auto hit = world.Raycast({40, 0, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->id, 30u);
  glm::vec3 up = tilt * glm::vec3(0, 1, 0);
  EXPECT_NEAR(glm::dot(hit->normal, up), 1.0f, 1e-3f);
  // The top face passes through centre + up * 0.1; on the ray x = 40, z = 0 it is at
  // y = -3 + 0.1 / cos(30 degrees).
  EXPECT_NEAR(hit->point.y, -3.0f + 0.1f / std::cos(glm::radians(30.0f)), 1e-3f);
}

TEST_F(CollisionWorldTest, RotationScaleAndCentreShapeTheBox) {
  struct Case {
    const char* name;
    BoxDesc box;
    ColliderPose pose;
    glm::vec3 car;
    bool overlaps;
  };
  BoxDesc longZ = Trigger({1, 1, 10});
  BoxDesc offset = Trigger();
  offset.center = {0, 0, 2};
  // Yaw(45) points the long axis along (1, 0, 1), so (3, 0, 3) is about 4.24 along it, within the
  // half length 5, while (3, 0, -3) is as far off to the side. With half extent 2, a car at x 2.4
  // has its side at 1.9 and overlaps; at 2.6 it is at 2.1 and does not.
  const Case cases[] = {
      // A 10-long box turned 90 degrees lies along x.
      {"unrotated long box, car on x", longZ, At({0, 0, 0}), {4, 0, 0}, false},
      {"rotated long box, car on x", longZ, At({0, 0, 0}, Yaw(90)), {4, 0, 0}, true},
      {"rotated long box, car on z", longZ, At({0, 0, 0}, Yaw(90)), {0, 0, 4}, false},
      {"45 degrees, car on the diagonal", longZ, At({0, 0, 0}, Yaw(45)), {3, 0, 3}, true},
      {"45 degrees, car off the diagonal", longZ, At({0, 0, 0}, Yaw(45)), {3, 0, -3}, false},
      // Scale 4 gives half extent 2; the car's half width is 0.5.
      {"scaled, just inside", Trigger(), At({0, 0, 0}, Yaw(0), glm::vec3(4)), {2.4f, 0, 0}, true},
      {"scaled, just outside", Trigger(), At({0, 0, 0}, Yaw(0), glm::vec3(4)), {2.6f, 0, 0}, false},
      {"negative scale keeps extents", Trigger(), At({0, 0, 0}, Yaw(0), glm::vec3(-4, 1, 1)),
       {2.4f, 0, 0}, true},
      // Centre (0, 0, 2) scaled by 2 and turned 90 degrees sits at x = 4.
      {"centre scaled and rotated", offset, At({0, 0, 0}, Yaw(90), glm::vec3(2)), {4, 0, 0}, true},
      {"centre not at the origin", offset, At({0, 0, 0}, Yaw(90), glm::vec3(2)), {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    CollisionWorld w;
    ASSERT_TRUE(w.AddBox(kCar, Car(), At(c.car)));
    ASSERT_TRUE(w.AddBox(10, c.box, c.pose));
    w.Step();
    EXPECT_EQ(!w.Events().empty(), c.overlaps) << c.name;
  }
}

TEST_F(CollisionWorldTest, ScaleChangeResizesABoxInPlace) {
  ASSERT_TRUE(world.AddBox(10, Trigger(), At({3, 0, 0})));
  EXPECT_EQ(MoveCar({0, 0, 0}), Lines{});
  // Scaled by 5 the half extent is 2.5, which brings the near face to x = 3 - 2.5 = 0.5, level
  // with the car's side.
  world.SetTransform(10, At({3, 0, 0}, Yaw(0), glm::vec3(5)));
  EXPECT_EQ(StepAndDescribe(world), (Lines{"enter 1-10", "stay 1-10"}));
  // SetBox changes the unscaled size and leaves the scale of 5 in place.
  world.SetBox(10, {0, 0, 0}, glm::vec3(0.2f));  // 5 * 0.2 = 1 wide again
  EXPECT_EQ(StepAndDescribe(world), (Lines{"exit 1-10"}));
}

TEST_F(CollisionWorldTest, StaticBoxesDoNoWorkUntilTheCarComes) {
  CollisionWorld w;
  // 300 boxes that all overlap their neighbours, half of them triggers.
  for (int i = 0; i < 300; ++i) {
    BoxDesc d = (i % 2 == 0) ? Solid({2, 1, 2}) : Trigger({2, 1, 2});
    // Integer division lays out 15 rows of 20. Boxes 2 wide at a spacing of 1.5 overlap by 0.5.
    ASSERT_TRUE(w.AddBox(100 + i, d, At({(i % 20) * 1.5f, 0, (i / 20) * 1.5f})));
  }
  w.Step();
  w.Step();
  CollisionWorldStats s = w.Stats();
  EXPECT_EQ(s.colliders, 300);
  EXPECT_EQ(s.pairs, 0);
  EXPECT_EQ(s.manifolds, 0);
  EXPECT_TRUE(w.Events().empty());

  ASSERT_TRUE(w.AddBox(kCar, Car(), At({-50, 0, 0})));
  // This step takes in the newly added car, so the synced counts in the loop show just its moves.
  w.Step();
  for (int i = 0; i < 5; ++i) {
    w.SetTransform(kCar, At({0.75f, 0, 4.5f + i * 0.1f}));
    w.Step();
    s = w.Stats();
    EXPECT_EQ(s.synced, 1);  // only the car moved
    EXPECT_GT(s.pairs, 0);
    EXPECT_LE(s.pairs, 16);  // the boxes around the car, nothing between statics
  }
}

TEST_F(CollisionWorldTest, MeshRoadAnswersRaysAndContacts) {
  // Two triangles making a 20 x 20 floor at y = -1, wound either way.
  MeshDesc road;
  road.vertices = {{-10, -1, -10}, {10, -1, -10}, {10, -1, 10}, {-10, -1, 10}};
  road.indices = {0, 1, 2, 0, 3, 2};
  ASSERT_TRUE(world.AddMesh(50, road, At({0, 0, 0}, Yaw(0), glm::vec3(2, 1, 2))));
  world.Step();
  // The triangles share the diagonal x = z: (3, 3) lies on it and (-15, 18) in the second
  // triangle. Their windings face opposite ways, yet the normal must point up for both rays.
  for (glm::vec3 origin : {glm::vec3(3, 0, 3), glm::vec3(-15, 0, 18)}) {  // 18: inside by scale
    auto hit = world.Raycast(origin, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, 50u);
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  }
  EXPECT_FALSE(world.Raycast({25, 0, 0}, {0, -1, 0}, 10).has_value());
  // The car's underside is 0.25 below its centre: -0.99 here clears the floor at -1, while -1.15
  // in the next move is 0.15 deep.
  EXPECT_EQ(MoveCar({0, -0.74f, 0}), Lines{});  // hovering 0.01 above it
  EXPECT_EQ(MoveCar({0, -0.9f, 0}), (Lines{"collision 1-50"}));

  MeshDesc broken;
  broken.vertices = road.vertices;
  // Only four vertices exist, so index 7 is out of range and the whole mesh is refused.
  broken.indices = {0, 1, 7};
  EXPECT_FALSE(world.AddMesh(51, broken, At({0, 0, 0})));
  // Boxes and meshes share one set of ids, so a box can't take the road's 50.
  EXPECT_FALSE(world.AddBox(50, Solid(), At({0, 0, 0})));  // id taken
}

}  // namespace
