#include "engine/physics/PhysicsSystem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Writes each physics callback as "<receiver>.<what> <other object>".
class Journal : public Component {
  SKID_COMPONENT(Journal)
 public:
  explicit Journal(Lines* lines = nullptr) : lines_(lines) {}
  void OnTriggerEnter(Collider* other) override { Note("enter", other); }
  void OnTriggerStay(Collider* other) override { Note("stay", other); }
  void OnTriggerExit(Collider* other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("collision", c.collider);
    lastCollision = c;
  }
  Collision lastCollision;

 private:
  void Note(const char* what, Collider* other) {
    lines_->push_back(name() + "." + what + " " + other->gameObject()->name);
  }
  Lines* lines_;
};

// Drives its object forward in every physics step, as the car controller does.
class Mover : public Component {
  SKID_COMPONENT(Mover)
 public:
  explicit Mover(Vector3 step = Vector3(0.0f)) : step(step) {}
  void FixedUpdate() override { transform()->Translate(step, true); }
  Vector3 step;
};

// Destroys every trigger it enters, as pickups do.
class Collector : public Component {
  SKID_COMPONENT(Collector)
 public:
  void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
};

class PhysicsSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Init(); }
  void TearDown() override { Engine::Get().Shutdown(); }

  // One frame of one physics step.
  Lines Step() {
    lines.clear();
    Engine::Get().Step(Time::fixedDeltaTime);
    return lines;
  }

  GameObject* Box(const std::string& name, Vector3 at, bool trigger, Vector3 size = Vector3(1),
                  Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    o->AddComponent<Journal>(&lines);
    return o;
  }

  GameObject* Car(Vector3 at, Vector3 step = Vector3(0.0f)) {
    GameObject* car = Box("Car", at, false, {1.0f, 0.5f, 2.0f});
    car->tag = "Player";
    car->AddComponent<Rigidbody>();
    car->AddComponent<Mover>(step);
    return car;
  }

  Lines lines;
};

TEST_F(PhysicsSystemTest, BothSidesHearEnterAndStayInTheStepOfAMoveMadeInFixedUpdate) {
  Box("Gate", {0, 0, 2.9f}, true, {4, 4, 1});  // faces at z 2.4 and 3.4
  // The car's front starts at z 1 and gains 0.5 a step: the third step takes it in.
  Car({0, 0, 0}, {0, 0, 0.5f});
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), (Lines{"Car.enter Gate", "Gate.enter Car", "Car.stay Gate", "Gate.stay Car"}));
  for (int i = 4; i <= 8; ++i) EXPECT_EQ(Step(), (Lines{"Car.stay Gate", "Gate.stay Car"})) << i;
  // Step 9 puts the tail at z 3.5, past the front face.
  EXPECT_EQ(Step(), (Lines{"Car.exit Gate", "Gate.exit Car"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(PhysicsSystemTest, NoReportsWhileTimeIsStopped) {
  Box("Gate", {0, 0, 0}, true);
  Car({0, 0, 0});
  EXPECT_EQ(Step().size(), 4u);
  Time::timeScale = 0.0f;
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  Time::timeScale = 1.0f;
  EXPECT_EQ(Step(), (Lines{"Car.stay Gate", "Gate.stay Car"}));
}

TEST_F(PhysicsSystemTest, CollidersFollowParentsAndReparenting) {
  GameObject* piece = GameObject::Create("Piece");
  GameObject* gate = Box("Gate", {0, 0, 0}, true, Vector3(1), piece->transform());
  gate->transform()->SetLocalPosition({0, 0, 10});
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition({100, 0, 0});
  Car({0, 0, 0});
  EXPECT_EQ(Step(), Lines{});
  piece->transform()->SetPosition({0, 0, -10});  // the parent moves the gate onto the car
  EXPECT_EQ(Step(), (Lines{"Car.enter Gate", "Gate.enter Car", "Car.stay Gate", "Gate.stay Car"}));
  gate->transform()->SetParent(far->transform(), false);  // same local pose, new parent
  EXPECT_EQ(Step(), (Lines{"Car.exit Gate", "Gate.exit Car"}));
  // Scale through the parent: the gate at local z 10 under Far, Far scaled to reach the car.
  far->transform()->SetPosition({0, 0, 0});
  far->transform()->SetLocalScale({1, 1, 0.1f});
  EXPECT_EQ(Step(), (Lines{"Car.enter Gate", "Gate.enter Car", "Car.stay Gate", "Gate.stay Car"}));
}

TEST_F(PhysicsSystemTest, SwitchingOffATriggerEndsTheOverlap) {
  struct Case {
    const char* name;
    void (*off)(GameObject* gate);
    void (*on)(GameObject* gate);
  };
  const Case cases[] = {
      {"object deactivated", [](GameObject* g) { g->SetActive(false); },
       [](GameObject* g) { g->SetActive(true); }},
      {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    Engine::Get().Init();
    GameObject* gate = Box("Gate", {0, 0, 0}, true);
    Car({0, 0, 0});
    Step();
    c.off(gate);
    // A deactivated object's components hear nothing; a disabled collider's neighbours do.
    Lines expected = std::string(c.name) == "object deactivated"
                         ? Lines{"Car.exit Gate"}
                         : Lines{"Car.exit Gate", "Gate.exit Car"};
    EXPECT_EQ(Step(), expected) << c.name;
    EXPECT_EQ(Step(), Lines{}) << c.name;
    c.on(gate);
    EXPECT_EQ(Step(), (Lines{"Car.enter Gate", "Gate.enter Car", "Car.stay Gate", "Gate.stay Car"}))
        << c.name;
  }
}

TEST_F(PhysicsSystemTest, PickupDestroyedOnEnterIsNeverReportedDead) {
  GameObject* car = Car({0, 0, 0}, {0, 0, 0.5f});
  car->AddComponent<Collector>();
  Box("Diamond", {0, 0, 2.2f}, true);  // both reached in the second step
  Box("Heart", {0, 0, 2.4f}, true);
  Lines all;
  for (int i = 0; i < 10; ++i) {
    Lines step = Step();
    all.insert(all.end(), step.begin(), step.end());
  }
  // The pickups vanish at the end of the frame they were entered in; their exits find no one.
  EXPECT_EQ(all, (Lines{"Car.enter Diamond", "Diamond.enter Car", "Car.enter Heart",
                        "Heart.enter Car", "Car.stay Diamond", "Diamond.stay Car",
                        "Car.stay Heart", "Heart.stay Car"}));
  EXPECT_EQ(GameObject::Find("Diamond"), nullptr);
}

TEST_F(PhysicsSystemTest, WallContactReachesBothSidesOnceWithPointsOnTheWallFace) {
  GameObject* wall = Box("Wall", {0, 0.5f, 5.5f}, false, {10, 4, 1});  // near face at z 5
  wall->tag = "Wall";
  GameObject* car = Car({0.3f, 0.5f, 0}, {0, 0, 0.3f});
  Lines all;
  for (int i = 0; i < 20; ++i) {
    Lines step = Step();
    all.insert(all.end(), step.begin(), step.end());
  }
  EXPECT_EQ(all, (Lines{"Car.collision Wall", "Wall.collision Car"}));
  const Collision& seenByCar = car->GetComponent<Journal>()->lastCollision;
  ASSERT_GT(seenByCar.contactCount(), 0);
  EXPECT_TRUE(seenByCar.gameObject->CompareTag("Wall"));
  EXPECT_EQ(seenByCar.transform, wall->transform());
  EXPECT_NEAR(seenByCar.GetContact(0).point.z, 5.0f, 1e-3f);
  EXPECT_NEAR(seenByCar.GetContact(0).normal.z, -1.0f, 1e-3f);
  const Collision& seenByWall = wall->GetComponent<Journal>()->lastCollision;
  ASSERT_EQ(seenByWall.contactCount(), seenByCar.contactCount());
  EXPECT_NEAR(seenByWall.GetContact(0).normal.z, 1.0f, 1e-3f);
}

TEST_F(PhysicsSystemTest, RigidbodyOnAParentMakesChildCollidersMoveAndHear) {
  GameObject* body = GameObject::Create("Body");
  body->AddComponent<Rigidbody>();
  body->AddComponent<Journal>(&lines);
  Box("Shell", {0, 0, 0}, false, Vector3(1), body->transform());
  Box("Gate", {0, 0, 0}, true);
  EXPECT_EQ(Step(), (Lines{"Shell.enter Gate", "Body.enter Gate", "Gate.enter Shell",
                           "Shell.stay Gate", "Body.stay Gate", "Gate.stay Shell"}));
  // Without the body the shell is a static collider and static pairs are never tested.
  body->GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Lines{"Shell.exit Gate", "Gate.exit Shell"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(PhysicsSystemTest, GroundProbesHitTheRoadFromInsideTheCar) {
  GameObject* car = Car({0, 0.25f, 0});
  GameObject* probe = GameObject::Create("LeftRayPos", car->transform());
  probe->transform()->SetLocalPosition({-0.4f, 0, 0});  // inside the car's box
  Box("Gate", {0, -0.5f, 0}, true, {6, 0.5f, 6});       // a trigger on the way down
  GameObject* road = Box("Road", {0, -1.25f, 0}, false, {6, 0.5f, 6});
  road->tag = "Road";
  Step();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(probe->transform()->position(), {0, -1, 0}, hit, 10.0f));
  ASSERT_TRUE(hit.collider);
  EXPECT_TRUE(hit.collider->CompareTag("Road"));
  EXPECT_EQ(hit.transform(), road->transform());
  EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Ray{probe->transform()->position(), {0, -1, 0}}, hit, 1.0f));

  // A road moved since the last step is hit where it is now.
  road->transform()->SetPosition({20, -1.25f, 0});
  EXPECT_FALSE(Physics::Raycast(probe->transform()->position(), {0, -1, 0}, hit, 10.0f));
  EXPECT_TRUE(Physics::Raycast({20, 0, 0}, {0, -1, 0}, hit));
  // A hit kept across frames reads empty once its collider is gone.
  Destroy(road);
  Step();
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(PhysicsSystemTest, PrefabCollidersKeepTheirValues) {
  RegisterPhysicsComponents();
  nlohmann::json entry = nlohmann::json::parse(R"({
    "name": "Curve",
    "children": [
      {"name": "NewBest", "tag": "NewBestPoint", "transform": {"position": [0, 0, 4]},
       "components": [{"type": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0],
                       "isTrigger": true, "enabled": false}]},
      {"name": "Car", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}
    ]})");
  GameObject* curve = BuildObject(entry, nullptr, Engine::Get().ActiveScene(), "Curve.prefab.json");
  ASSERT_NE(curve, nullptr);
  auto* marker = curve->transform()->Find("NewBest")->gameObject()->GetComponent<BoxCollider>();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isTrigger);
  EXPECT_FALSE(marker->enabled());
  EXPECT_EQ(marker->size, Vector3(4, 2, 1));
  EXPECT_EQ(marker->center, Vector3(0, 1, 0));
  GameObject* car = curve->transform()->Find("Car")->gameObject();
  car->AddComponent<Journal>(&lines);
  car->transform()->SetPosition({0, 1, 4});
  EXPECT_EQ(Step(), Lines{});  // switched off in the asset
  marker->SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"Car.enter NewBest", "Car.stay NewBest"}));
  // An instance of the curve is a second, independent set of colliders.
  GameObject* copy = Instantiate(curve);
  copy->transform()->SetPosition({50, 0, 0});
  // The copy's car enters the copy's marker (switched on, as the original is now); the original
  // car only stays in its own.
  EXPECT_EQ(Step(), (Lines{"Car.enter NewBest", "Car.stay NewBest", "Car.stay NewBest"}));
}

}  // namespace

// Rays see every move made since the last step, however it was made and whoever read the pose
// in between (only moved colliders are pushed to the world).
TEST_F(PhysicsSystemTest, RaysSeeMovesMadeSinceTheLastStep) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* floor = Box("Floor", {0, 0, 0}, false, {4, 1, 4}, mid->transform());
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition({50, 0, 0});
  Step();
  auto hitAt = [](float x) {
    RaycastHit hit;
    return Physics::Raycast(Vector3(x, 10, 0), Vector3(0, -1, 0), hit, 20.0f) ? hit.collider->name() : std::string();
  };
  EXPECT_EQ(hitAt(0), "Floor");
  struct Move {
    const char* what;
    std::function<void()> move;
    float x;
  } moves[] = {
      {"own pose, read back before the ray", [&] { floor->transform()->SetPosition({10, 0, 0}); (void)floor->transform()->position(); }, 10},
      {"a grandparent's pose", [&] { root->transform()->SetPosition({10, 0, 0}); }, 20},
      {"a parent after the child's own move", [&] { floor->transform()->SetLocalPosition({0, 0, 0}); mid->transform()->SetLocalPosition({-30, 0, 0}); }, -20},
      {"re-parenting, local pose kept", [&] { floor->transform()->SetParent(far->transform(), false); }, 50},
  };
  float was = 0;
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.move();
    EXPECT_EQ(hitAt(m.x), "Floor");
    EXPECT_EQ(hitAt(was), "");
    was = m.x;
  }
}
