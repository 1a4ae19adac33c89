#pragma once
// A car rig and small tracks built in code: curves whose turn point sits at the pivot with its
// trigger on the road at the entry, the combo gates, score point and exit inside the curve, walls
// along both edges and a road surface under it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameComponents.hpp"
#include "car/CarControllTest.hpp"
#include "track/TrackHooks.hpp"
#include "core/Global.hpp"
#include "track/CurveTrackInfo.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "core/GlobalReset.hpp"

namespace cartest {
using namespace engine;

inline GameObject* Trigger(const std::string& name, const std::string& tag, Transform* parent, Vector3 localPos,
                           float localYaw, Vector3 size, Vector3 center = Vector3(0.0f)) {
  GameObject* o = GameObject::Create(name, parent);
  o->tag = tag;
  o->transform()->SetLocalPosition(localPos);
  o->transform()->SetLocalEulerAngles(Vector3(0.0f, localYaw, 0.0f));
  auto* b = o->AddComponent<BoxCollider>();
  b->isTrigger = true;
  b->size = size;
  b->center = center;
  return o;
}

inline GameObject* Solid(const std::string& name, const std::string& tag, Transform* parent, Vector3 localPos,
                         float localYaw, Vector3 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->tag = tag;
  o->transform()->SetLocalPosition(localPos);
  o->transform()->SetLocalEulerAngles(Vector3(0.0f, localYaw, 0.0f));
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

struct TrackBuilder {
  float roadWidth = 1.8f;
  float radius = 2.5f;
  Vector3 at{0.0f};   // where the next piece begins
  float yaw = 0.0f;   // and the way it faces
  bool walls = true;
  std::vector<GameObject*> pieces;

  GameObject* Begin(const std::string& name) {
    GameObject* p = GameObject::Create(name);
    p->transform()->SetPosition(at);
    p->transform()->SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
    pieces.push_back(p);
    return p;
  }
  void Anchor(GameObject* piece, Vector3 local, float localYaw) {
    GameObject* a = GameObject::Create("Exit", piece->transform());
    a->transform()->SetLocalPosition(local);
    a->transform()->SetLocalEulerAngles(Vector3(0.0f, localYaw, 0.0f));
    at = a->transform()->position();
    yaw = yaw + localYaw;
  }

  // A straight road of `length`, with a "StraightPoint" at its start when asked.
  GameObject* Straight(float length, bool straightPoint = false) {
    GameObject* p = Begin("Straight");
    Anchor(p, Vector3(0, 0, length), 0.0f);
    Solid("Road", "Road", p->transform(), Vector3(0, -0.06f, length / 2), 0, Vector3(roadWidth + 0.4f, 0.1f, length));
    if (walls) {
      const float x = roadWidth / 2 + 0.05f;
      Solid("WallL", "Wall", p->transform(), Vector3(-x, 0.2f, length / 2), 0, Vector3(0.1f, 0.4f, length));
      Solid("WallR", "Wall", p->transform(), Vector3(x, 0.2f, length / 2), 0, Vector3(0.1f, 0.4f, length));
    }
    if (straightPoint)
      Trigger("StraightPoint", "StraightPoint", p->transform(), Vector3(0, 0, 0.3f), 0, Vector3(roadWidth, 1, 0.4f));
    return p;
  }

  // A curve of `angle` degrees to the right or left, children in the order the pieces have them.
  GameObject* Curve(bool right, float angle) {
    const float s = right ? 1.0f : -1.0f;
    GameObject* p = Begin(right ? "CurveR" : "CurveL");
    Transform* t = p->transform();
    const Vector3 pivot(s * radius, 0, 0);
    auto on = [&](float a, float r) {  // local point a degrees round the arc at radius r
      return pivot + math::AngleAxis(s * a, math::kUp) * Vector3(-s * r, 0, 0);
    };
    Anchor(p, on(angle, radius), s * angle);                 // child 0: exit anchor
    GameObject* body = GameObject::Create("Body", t);        // child 1: body
    GameObject::Create("NumAnchor", body->transform());
    GameObject::Create("ComboAnchor", body->transform());
    GameObject::Create("NewBest", t);                        // child 2: new-best marker
    GameObject* tp = Trigger("TurnPoint", "TurnPoint", t, pivot, 0, Vector3(roadWidth, 1, 0.8f),
                             Vector3(-s * radius, 0, -0.35f));
    tp->AddComponent<CurveTrackInfo>()->turnDir = right ? Global::TurnDirection::right : Global::TurnDirection::left;
    Trigger("ComboPoin1", "ComboPoin1", t, on(angle * 0.3f, radius), s * angle * 0.3f, Vector3(roadWidth, 1, 0.2f));
    Trigger("ComboPoint2", "ComboPoint2", t, on(angle * 0.75f, radius), s * angle * 0.75f, Vector3(roadWidth, 1, 0.2f));
    Trigger("ScorePoint", "ScorePoint", t, on(angle * 0.85f, radius), s * angle * 0.85f, Vector3(roadWidth, 1, 0.2f));
    Trigger("SwingPoint", "SwingPoint", t, on(angle, radius), s * angle, Vector3(roadWidth, 1, 1.0f),
            Vector3(0, 0, -0.35f));
    // Road and walls in short segments round the arc.
    const int n = static_cast<int>(angle / 7.5f);
    const float step = angle / n;
    const float half = roadWidth / 2 + 0.05f;
    for (int i = 0; i < n; ++i) {
      const float a = (i + 0.5f) * step;
      const float arcYaw = s * a;
      const float len = 2 * std::sin(step * math::kDeg2Rad / 2);
      Solid("Road", "Road", t, on(a, radius) + Vector3(0, -0.06f, 0), arcYaw,
            Vector3(roadWidth + 0.4f, 0.1f, (radius + half + 0.2f) * len + 0.05f));
      if (!walls) continue;
      Solid("WallO", "Wall", t, on(a, radius + half) + Vector3(0, 0.2f, 0), arcYaw,
            Vector3(0.1f, 0.4f, (radius + half) * len + 0.02f));
      Solid("WallI", "Wall", t, on(a, radius - half) + Vector3(0, 0.2f, 0), arcYaw,
            Vector3(0.1f, 0.4f, (radius - half) * len + 0.02f));
    }
    return p;
  }
};

// Engine, physics and a car rig with its controller; the track is up to each test.
class CarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Init();
    Time::timeScale = 1.0f;
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // The tutorial is over unless a test starts it.
    PlayerPrefs::SetInt("showGuidance_TapAndHolo", 1);
    PlayerPrefs::SetInt("showGuidance_KeepHoloing", 1);
    Input::Reset();
    ResetGlobal();
    CarControllTest::skidTrailsDetachedParentLeft.Reset();
    CarControllTest::skidTrailsDetachedParentRight.Reset();
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    TrackHooks::Get() = TrackHooks{};
    Time::timeScale = 1.0f;
    PlayerPrefs::Close();
  }

  static void ResetGlobal() {
    ResetGlobalForTests();
    Global* g = Global::Instance();
    g->MoveSpeed = 3.5f;
    g->SetRandomSeed(7);
  }

  // The car at `at` facing `yaw`, with the children the controller looks for.
  CarControllTest* MakeCar(Vector3 at = Vector3(0.0f), float yaw = 0.0f) {
    GameObject::Create("CarDireObj");
    car = GameObject::Create("Car");
    car->tag = "Player";
    car->transform()->SetPosition(at);
    car->transform()->SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
    auto* box = car->AddComponent<BoxCollider>();
    box->size = Vector3(0.25f, 0.2f, 0.5f);
    box->center = Vector3(0.0f, 0.12f, 0.0f);
    car->AddComponent<Rigidbody>();
    Transform* t = car->transform();
    GameObject::Create("SkidTrailGeneratorLeft", t)->transform()->SetLocalPosition(Vector3(-0.1f, 0.3f, -0.2f));
    GameObject::Create("SkidTrailGeneratorRight", t)->transform()->SetLocalPosition(Vector3(0.1f, 0.3f, -0.2f));
    GameObject::Create("LeftRayPos", t)->transform()->SetLocalPosition(Vector3(-0.1f, 0.1f, -0.2f));
    GameObject::Create("RightRayPos", t)->transform()->SetLocalPosition(Vector3(0.1f, 0.1f, -0.2f));
    ctl = car->AddComponent<CarControllTest>();
    Frame(0.0f);  // Start
    return ctl;
  }

  // A wheel group with two front wheels, as a car model carries it.
  GameObject* MakeWheels() {
    GameObject* w = GameObject::Create("Wheels", car->transform());
    w->tag = "chelun";
    GameObject::Create("FL", w->transform());
    GameObject::Create("FR", w->transform());
    Global::Instance()->Chelun = w;
    return w;
  }

  static void Frame(float dt = 0.02f) { Engine::Get().Frame(dt); }
  // Physics steps, one frame each.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Frame(0.02f);
  }
  static void Hold() { Input::InjectPointer(true, Vector2(10, 10)); }
  static void Release() { Input::InjectPointer(false, Vector2(10, 10)); }

  Vector3 CarPos() const { return car->transform()->position(); }
  float CarYaw() const { return math::Yaw(car->transform()->rotation()); }

  GameObject* car = nullptr;
  CarControllTest* ctl = nullptr;
};

}  // namespace cartest
