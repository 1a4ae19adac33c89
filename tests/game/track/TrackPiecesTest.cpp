// The generated pieces against the shapes they stand for: exit anchors, the pivot, the order in
// which a car on the driving line meets the triggers, the road under the line, walls that stop
// the car, and nothing of one piece reaching onto the next piece's road.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "TrackFixture.hpp"
#include "TrackGeometry.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "track/CurveTrackInfo.hpp"
#include "track/ResMgr.hpp"

using engine::GameObject;
using engine::Vector3;
using namespace trackgeo;

namespace {

// The shape each piece is drawn to: curves of centre-line radius 2.5, 270s with a straight lead
// of two radii in and out, straight units of 1.75.
constexpr float kR = 2.5f, kUnit = 1.75f, kRoadHalf = 0.9f;

struct Shape {
  const char* name;
  float lead;   // straight before and after the arc
  float angle;  // signed: negative turns left
  float straight;
};

const Shape kShapes[] = {
    {"Model_Track_01", 0, 0, 1 * kUnit},          {"Model_Track_03", 0, 0, 3 * kUnit},
    {"Model_Track_04", 0, 0, 4 * kUnit},          {"Model_Track_05", 0, 0, 5 * kUnit},
    {"LevelUpTrack", 0, 0, 6.0f},                 {"CheckPointEndTrack", 0, 0, 6.0f},
    {"StartTrack/Model_Track_Start", 0, 0, 4.0f}, {"Model_Curve_90_01_L", 0, -90, 0},
    {"Model_Curve_90_01_R", 0, 90, 0},            {"Model_Curve_180_01_L", 0, -180, 0},
    {"Model_Curve_180_01_R", 0, 180, 0},          {"Model_Curve_270_02_L_H", 2 * kR, -270, 0},
    {"Model_Curve_270_01_R_H", 2 * kR, 270, 0},   {"Model_Curve_270_01_L_D", 2 * kR, -270, 0},
    {"Model_Curve_270_02_R_D", 2 * kR, 270, 0},
};

// The driving line of a shape in the piece's frame.
struct Line {
  Shape shape;
  float Length() const {
    return shape.angle == 0 ? shape.straight : 2 * shape.lead + kR * std::fabs(shape.angle) * engine::math::kDeg2Rad;
  }
  // Point at distance s, `lateral` to the right; yaw in degrees.
  Vector3 Point(float s, float lateral, float* yawOut = nullptr) const {
    float yaw = 0;
    Vector3 p(0.0f);
    auto walk = [&](float len) {
      p += engine::math::Forward(engine::math::Euler(0, yaw, 0)) * len;
    };
    if (shape.angle == 0) {
      walk(s);
    } else {
      const float arc = kR * std::fabs(shape.angle) * engine::math::kDeg2Rad;
      const float side = shape.angle > 0 ? 1.0f : -1.0f;
      walk(std::min(s, shape.lead));
      if (s > shape.lead) {
        float a = std::min(s - shape.lead, arc) / kR * engine::math::kRad2Deg;
        Vector3 pivot = p + engine::math::Right(engine::math::Euler(0, yaw, 0)) * (side * kR);
        const float r = side * a * engine::math::kDeg2Rad;
        const Vector3 d = p - pivot;  // a positive yaw turns right seen from above
        p = pivot + Vector3(d.x * std::cos(r) + d.z * std::sin(r), d.y, -d.x * std::sin(r) + d.z * std::cos(r));
        yaw += side * a;
        if (s > shape.lead + arc) walk(s - shape.lead - arc);
      }
    }
    if (yawOut) *yawOut = yaw;
    return p + engine::math::Right(engine::math::Euler(0, yaw, 0)) * lateral;
  }
};

float WrapDeg(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

class TrackPiecesTest : public TrackTest {
 protected:
  GameObject* Piece(const char* name) {
    GameObject* p = ResMgr::Instance()->LoadModel_Track(name);
    EXPECT_TRUE(p) << name;
    return p;
  }
};

TEST_F(TrackPiecesTest, ExitAnchorAndHeadingFollowTheShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    GameObject* p = Piece(s.name);
    ASSERT_TRUE(p);
    Line line{s};
    float yaw = 0;
    Vector3 end = line.Point(line.Length(), 0, &yaw);
    engine::Transform* exit = p->transform()->GetChild(0);
    EXPECT_NEAR(glm::distance(exit->position(), end), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::math::DeltaAngle(engine::math::Yaw(exit->rotation()), WrapDeg(s.angle)), 0.0f, 0.01f);
  }
  // Explicitly: 90 left turns the heading by -90, a 270 right by +270, a 5-unit straight moves 5 units.
  EXPECT_NEAR(engine::math::Yaw(Piece("Model_Curve_90_01_L")->transform()->GetChild(0)->rotation()), 270.0f, 0.01f);
  EXPECT_NEAR(engine::math::Yaw(Piece("Model_Curve_270_01_R_H")->transform()->GetChild(0)->rotation()), 270.0f, 0.01f);
  EXPECT_NEAR(Piece("Model_Track_05")->transform()->GetChild(0)->position().z, 5 * kUnit, 1e-4f);
}

TEST_F(TrackPiecesTest, CurvesCarryTheirAnatomyAndPivot) {
  for (const Shape& s : kShapes) {
    if (s.angle == 0) continue;
    SCOPED_TRACE(s.name);
    GameObject* p = Piece(s.name);
    engine::Transform* t = p->transform();
    ASSERT_GE(t->childCount(), 9);
    engine::Transform* body = t->GetChild(1);
    ASSERT_GE(body->childCount(), 2);
    GameObject* marker = t->GetChild(2)->gameObject();
    EXPECT_EQ(marker->tag, "NewBestPoint");
    auto* markerBox = marker->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(markerBox);
    EXPECT_TRUE(markerBox->isTrigger);
    EXPECT_FALSE(markerBox->enabled());
    ASSERT_TRUE(t->Find("HeartPoint"));
    const int slots = std::fabs(s.angle) < 135 ? 2 : std::fabs(s.angle) < 225 ? 3 : 4;
    EXPECT_EQ(t->Find("HeartPoint")->childCount(), slots);
    for (const char* tag : {"TurnPoint", "ComboPoin1", "ComboPoint2", "ScorePoint", "SwingPoint"}) {
      engine::Transform* trig = t->Find(tag);
      ASSERT_TRUE(trig) << tag;
      EXPECT_EQ(trig->parent(), t) << tag;  // the car reaches the body through the trigger's parent
      EXPECT_EQ(trig->gameObject()->tag, tag);
      auto* box = trig->gameObject()->GetComponent<engine::BoxCollider>();
      ASSERT_TRUE(box) << tag;
      EXPECT_TRUE(box->isTrigger && box->enabled()) << tag;
    }
    auto* info = t->Find("TurnPoint")->gameObject()->GetComponent<CurveTrackInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->turnDir, s.angle > 0 ? Global::TurnDirection::right : Global::TurnDirection::left);
    // The turn point stands on the pivot: a radius off the arc start, square to the heading.
    Line line{s};
    Vector3 arcStart = line.Point(s.lead, 0);
    Vector3 pivot = t->Find("TurnPoint")->position();
    EXPECT_NEAR(glm::distance(pivot, arcStart), kR, 1e-3f);
    EXPECT_NEAR(glm::dot(pivot - arcStart, engine::math::kForward), 0.0f, 1e-3f);
    // Exits point along the road after the curve.
    float endYaw = 0;
    line.Point(line.Length(), 0, &endYaw);
    EXPECT_NEAR(engine::math::DeltaAngle(engine::math::Yaw(t->Find("SwingPoint")->rotation()), WrapDeg(endYaw)), 0, 0.01f);
    EXPECT_EQ(t->Find("SwingPoint")->gameObject()->name, "SwingPoint");
  }
}

// First distance along a line at which a point on it is inside the box; -1 if never.
float FirstEntry(const Line& line, engine::BoxCollider* box, float lateral) {
  for (float s = 0; s <= line.Length(); s += 0.005f)
    if (Inside(box, line.Point(s, lateral) + Vector3(0, 0.1f, 0))) return s;
  return -1;
}

TEST_F(TrackPiecesTest, TheCarMeetsTheCurveTriggersInDrivingOrder) {
  const char* order[] = {"TurnPoint", "ComboPoin1", "ComboPoint2", "SwingPoint", "ScorePoint"};
  for (const Shape& s : kShapes) {
    if (s.angle == 0) continue;
    GameObject* p = Piece(s.name);
    Line line{s};
    // On the centre line and on lines a car drifting half a unit either way would follow.
    for (float lateral : {0.0f, -0.5f, 0.5f}) {
      SCOPED_TRACE(std::string(s.name) + " lateral " + std::to_string(lateral));
      float last = -1;
      for (const char* tag : order) {
        float at = FirstEntry(line, p->transform()->Find(tag)->gameObject()->GetComponent<engine::BoxCollider>(), lateral);
        ASSERT_GE(at, 0.0f) << tag << " never met";
        EXPECT_GT(at, last) << tag;
        last = at;
      }
      // The turn point is met where the pivot is abeam, the release window ends at the arc's end.
      EXPECT_NEAR(FirstEntry(line, p->transform()->Find("TurnPoint")->gameObject()->GetComponent<engine::BoxCollider>(), lateral),
                  s.lead, 0.02f);
    }
  }
}

TEST_F(TrackPiecesTest, LevelUpAndEndTriggersComeInDrivingOrder) {
  GameObject* up = Piece("LevelUpTrack");
  Line line{{"LevelUpTrack", 0, 0, 6.0f}};
  float last = -1;
  for (const char* tag : {"LevelUpPoint", "LevelUpEffectClosePoint", "SpeedReducePoint"}) {
    engine::Transform* t = up->transform()->Find(tag);
    ASSERT_TRUE(t) << tag;
    EXPECT_EQ(t->gameObject()->tag, tag);
    float at = FirstEntry(line, t->gameObject()->GetComponent<engine::BoxCollider>(), 0);
    EXPECT_GT(at, last) << tag;
    last = at;
  }
  // The boost pulls the car sideways onto the line through the level-up point: the centre line.
  EXPECT_FLOAT_EQ(up->transform()->Find("LevelUpPoint")->localPosition().x, 0.0f);
  GameObject* end = Piece("CheckPointEndTrack");
  engine::Transform* ep = end->transform()->Find("CheckPointEndPoint");
  ASSERT_TRUE(ep);
  EXPECT_EQ(ep->gameObject()->tag, "CheckPointEndPoint");
  EXPECT_GT(FirstEntry({{"CheckPointEndTrack", 0, 0, 6.0f}}, ep->gameObject()->GetComponent<engine::BoxCollider>(), 0), 0.0f);
  for (const char* straight : {"Model_Track_01", "Model_Track_03", "Model_Track_04", "Model_Track_05"}) {
    engine::Transform* sp = Piece(straight)->transform()->Find("StraightPoint");
    ASSERT_TRUE(sp) << straight;
    EXPECT_EQ(sp->gameObject()->tag, "StraightPoint");
    EXPECT_NEAR(glm::dot(sp->forward(), engine::math::kForward), 1.0f, 1e-5f);
  }
}

TEST_F(TrackPiecesTest, RoadIsUnderTheWholeDrivingLineAndWallsStopTheCar) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    GameObject* p = Piece(s.name);
    // Side by side so pieces do not hit each other's rays.
    p->transform()->SetPosition(Vector3(static_cast<float>(&s - kShapes) * 40.0f, 0, 0));
    Line line{s};
    for (float sAt = 0.01f; sAt < line.Length() - 0.01f; sAt += 0.1f)
      for (float lateral : {-0.85f, 0.0f, 0.85f}) {
        Vector3 at = p->transform()->TransformPoint(line.Point(sAt, lateral));
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(at + Vector3(0, 1, 0), Vector3(0, -1, 0), hit, 5.0f))
            << "no road at s " << sAt << " lateral " << lateral;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->gameObject()->tag, "Road");
        EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);  // box colliders carry a small collision margin
      }
  }
}

class Bump : public engine::Component {
  SKID_COMPONENT(Bump)
 public:
  void OnCollisionEnter(const engine::Collision& c) override { tags.push_back(c.gameObject->tag); }
  std::vector<std::string> tags;
};

TEST_F(TrackPiecesTest, ACarTouchingTheRoadEdgeHitsAWall) {
  struct Case {
    const char* piece;
    float s, lateral;
    bool hits;
  } cases[] = {
      {"Model_Curve_90_01_R", 2.0f, 0.0f, false}, {"Model_Curve_90_01_R", 2.0f, -0.85f, true},
      {"Model_Curve_90_01_R", 2.0f, 0.85f, true}, {"Model_Track_01", 1.0f, 0.86f, true},
      {"Model_Curve_270_02_R_D", 10.0f, 0.85f, true},
      // Crossing its own lead-in at the middle of the way out: the walls are open there.
      {"Model_Curve_270_02_R_D", 5.0f + 2.5f * 1.5f * 3.14159265f + 2.5f, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.piece) + " s " + std::to_string(c.s) + " lateral " + std::to_string(c.lateral));
    engine::Engine::Get().Init();
    engine::Resources::SetRoot(TrackAssetRoot());
    GameObject* p = ResMgr::Instance()->LoadModel_Track(c.piece);
    ASSERT_TRUE(p);
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes)
      if (std::string(s.name) == c.piece) shape = &s;
    float yaw = 0;
    Vector3 at = Line{*shape}.Point(c.s, c.lateral, &yaw);
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
    car->AddComponent<engine::Rigidbody>();
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->size = Vector3(0.2f, 0.12f, 0.4f);
    box->center = Vector3(0, 0.08f, 0);
    auto* bump = car->AddComponent<Bump>();
    Frames(2);
    EXPECT_EQ(std::count(bump->tags.begin(), bump->tags.end(), "Wall") > 0, c.hits);
  }
}

TEST_F(TrackPiecesTest, NothingOfAPieceReachesOntoTheNextPiecesRoad) {
  std::vector<const char*> next;
  for (const Shape& s : kShapes)
    if (std::string(s.name).rfind("StartTrack", 0) != 0) next.push_back(s.name);
  for (const Shape& s : kShapes) {
    GameObject* p = Piece(s.name);
    std::vector<Poly> own;
    for (auto* box : p->GetComponentsInChildren<engine::BoxCollider>(true))
      if (!box->gameObject()->CompareTag("Road")) own.push_back(BoxFootprint(box));
    for (auto poly : Footprints(p, "Wall")) own.push_back(poly);
    for (const char* n : next) {
      SCOPED_TRACE(std::string(s.name) + " then " + n);
      GameObject* q = Piece(n);
      engine::Transform* exit = p->transform()->GetChild(0);
      q->transform()->SetPositionAndRotation(exit->position(), exit->rotation());
      EXPECT_FALSE(AnyOverlap(own, Footprints(q, "Road"), 1e-3f));
      engine::DestroyImmediate(q);
    }
    engine::DestroyImmediate(p);
  }
}

}  // namespace

namespace {

// A revived car is put on its curve's swing point. Standing there it must be inside none of the
// curve's triggers, or the revive would score the curve or count its exit a second time.
TEST_F(TrackPiecesTest, ARevivedCarStandsInNoneOfItsCurvesTriggers) {
  for (const Shape& s : kShapes) {
    if (s.angle == 0) continue;
    SCOPED_TRACE(s.name);
    GameObject* p = Piece(s.name);
    GameObject* swing = p->transform()->Find("SwingPoint")->gameObject();
    // The car's collider (0.25 wide, 0.5 long) where ContinueGame puts it.
    GameObject* car = engine::GameObject::Create("Car");
    car->transform()->SetPositionAndRotation(swing->transform()->position() + Vector3(0, 0.1f, 0),
                                             engine::math::Euler(0, engine::math::Yaw(swing->transform()->rotation()), 0));
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->center = Vector3(0, 0.12f, 0);
    box->size = Vector3(0.25f, 0.2f, 0.5f);
    const std::vector<Poly> carShape{BoxFootprint(box)};
    for (const char* tag : {"TurnPoint", "ComboPoin1", "ComboPoint2", "SwingPoint", "ScorePoint"})
      EXPECT_FALSE(AnyOverlap(carShape, Footprints(p, tag), 1e-3f)) << tag;
    // It still stands on the road and faces along it.
    EXPECT_NEAR(engine::math::DeltaAngle(engine::math::Yaw(swing->transform()->rotation()),
                                         engine::math::Yaw(p->transform()->GetChild(0)->rotation())),
                0.0f, 0.5f);
    engine::DestroyImmediate(car);
  }
}

}  // namespace
