#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/MeshBuilders.hpp"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

// Every mesh a builder makes should be consistent: arrays aligned, unit normals, and each
// triangle wound so its geometric normal agrees with the normals of its vertices (so back-face
// culling keeps the side we mean to show).
void ExpectWellFormed(const MeshData& m, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(m.IsValid());
  ASSERT_FALSE(m.Empty());
  for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
  int wrong = 0, degenerate = 0;
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    uint32_t a = m.indices[3 * t], b = m.indices[3 * t + 1], c = m.indices[3 * t + 2];
    glm::vec3 g = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::length(g) < 1e-10f) {
      ++degenerate;
      continue;
    }
    glm::vec3 vn = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(g, vn) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "triangles facing the wrong way";
  EXPECT_EQ(degenerate, 0);
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(ArcPath, EndPointAndHeadingOfEachTurn) {
  const float R = 2.5f;
  struct Case {
    float angle;
    TurnSide side;
    glm::vec3 end;
    float yaw;
  } cases[] = {
      {90, TurnSide::Right, {R, 0, R}, 90},       {90, TurnSide::Left, {-R, 0, R}, 270},
      {180, TurnSide::Right, {2 * R, 0, 0}, 180}, {180, TurnSide::Left, {-2 * R, 0, 0}, 180},
      {270, TurnSide::Right, {R, 0, -R}, 270},    {270, TurnSide::Left, {-R, 0, -R}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << (c.side == TurnSide::Left ? " left" : " right"));
    ArcPath path{R, c.angle, 0.0f, c.side};
    ExpectNear(path.Point(1.0f), c.end);
    EXPECT_NEAR(path.Yaw(1.0f), c.yaw, 1e-3f);
    const float y = c.yaw * 3.14159265f / 180.0f;
    ExpectNear(path.Forward(1.0f), {std::sin(y), 0, std::cos(y)});
    // Every point of the centre line keeps its distance to the pivot.
    for (float t : {0.0f, 0.3f, 0.77f}) EXPECT_NEAR(glm::distance(path.Point(t), path.Centre()), R, kEps);
    // Right of the heading is toward the pivot on a right turn, away from it on a left turn.
    const float inward = glm::distance(path.Point(0.5f, 0.4f), path.Centre());
    EXPECT_NEAR(inward, c.side == TurnSide::Right ? R - 0.4f : R + 0.4f, kEps);
    EXPECT_NEAR(path.Length(), R * c.angle * 3.14159265f / 180.0f, 1e-3f);
  }
}

TEST(ArcPath, StraightRunsDownZ) {
  ArcPath path{2.5f, 0.0f, 3.0f, TurnSide::Left};
  ExpectNear(path.Point(1.0f), {0, 0, 3});
  ExpectNear(path.Point(0.5f, -0.9f), {-0.9f, 0, 1.5f});
  EXPECT_EQ(path.Yaw(1.0f), 0.0f);
}

TEST(RoadSector, SurfaceFollowsTheArcWithUvAlongIt) {
  for (TurnSide side : {TurnSide::Left, TurnSide::Right}) {
    RoadSectorParams p;
    p.path = {2.5f, 180.0f, 0.0f, side};
    p.width = 2.0f;
    p.uvLength = 2.0f;
    MeshData m = BuildRoadSector(p);
    ExpectWellFormed(m, "road sector");
    const int n = RoadSegments(p.path, 0);
    EXPECT_EQ(n, 24);
    // top strip + two side walls + two end faces
    EXPECT_EQ(m.TriangleCount(), static_cast<size_t>(2 * n + 2 * 2 * n + 2 * 2));
    // Top vertices sit at the inner and outer radius; v grows with the distance along the road.
    for (int i = 0; i <= n; ++i) {
      float rl = glm::distance(m.positions[2 * i], p.path.Centre());
      float rr = glm::distance(m.positions[2 * i + 1], p.path.Centre());
      EXPECT_NEAR(side == TurnSide::Left ? rl : rr, 1.5f, kEps);
      EXPECT_NEAR(side == TurnSide::Left ? rr : rl, 3.5f, kEps);
      EXPECT_NEAR(m.uvs[2 * i].y, p.path.Length() * i / n / 2.0f, 1e-3f);
      EXPECT_EQ(m.uvs[2 * i].x, 0.0f);
      EXPECT_EQ(m.uvs[2 * i + 1].x, 1.0f);
      EXPECT_EQ(m.normals[2 * i], glm::vec3(0, 1, 0));
    }
  }
  RoadSectorParams flat;
  flat.thickness = 0.0f;
  flat.segments = 5;
  EXPECT_EQ(BuildRoadSector(flat).TriangleCount(), 10u);
}

TEST(WallStrip, HugsTheRoadEdgeAlongTheArc) {
  WallStripParams w;
  w.path = {2.5f, 270.0f, 0.0f, TurnSide::Right};
  w.offset = 1.0f;  // right edge of a 2-wide road: the inside of a right turn
  w.thickness = 0.1f;
  w.height = 0.3f;
  MeshData m = BuildWallStrip(w);
  ExpectWellFormed(m, "wall");
  const int n = RoadSegments(w.path, 0);
  EXPECT_EQ(m.TriangleCount(), static_cast<size_t>(3 * 2 * n + 2 * 2));
  for (const auto& q : m.positions) {
    float r = glm::distance(glm::vec3(q.x, 0, q.z), w.path.Centre());
    EXPECT_GE(r, 1.45f - kEps);
    EXPECT_LE(r, 1.55f + kEps);
    EXPECT_TRUE(std::fabs(q.y) < kEps || std::fabs(q.y - 0.3f) < kEps);
  }
  // The wall ends where the road ends: its last points lie on the exit line.
  glm::vec3 exitEdge = w.path.Point(1.0f, 1.0f);
  float best = 1e9f;
  for (const auto& q : m.positions) best = std::min(best, glm::distance(glm::vec3(q.x, 0, q.z), exitEdge));
  EXPECT_LT(best, 0.051f);

  WallStripParams straight;
  straight.path = {0.0f, 0.0f, 4.0f, TurnSide::Left};
  straight.offset = -0.9f;
  MeshData s = BuildWallStrip(straight);
  ExpectWellFormed(s, "straight wall");
  Bounds b = s.ComputeBounds();
  EXPECT_NEAR(b.min.z, 0.0f, kEps);
  EXPECT_NEAR(b.max.z, 4.0f, kEps);
  EXPECT_NEAR(b.Centre().x, -0.9f, kEps);
}

TEST(MeshBuilders, ShapesAreClosedAndFacingOut) {
  struct Case {
    const char* builder;
    nlohmann::json params;
    size_t triangles;  // 0: not checked
  } cases[] = {
      {"box", {{"size", {1, 2, 3}}}, 12},
      {"cylinder", {{"segments", 10}}, 10 * 2 + 2 * 10},
      {"cylinder", {{"segments", 8}, {"axis", "x"}, {"caps", false}}, 16},
      {"cylinder", {{"segments", 12}, {"bottomCap", false}}, 12 * 2 + 12},
      {"cylinder", {{"segments", 12}, {"topCap", false}, {"axis", "z"}}, 12 * 2 + 12},
      {"cylinder", {{"segments", 12}, {"caps", false}, {"topCap", true}}, 12 * 2},
      {"parts", {{"parts", {{{"builder", "box"}}, {{"builder", "cylinder"}, {"segments", 6}}}}}, 12 + 6 * 4},
      {"groundPlane", {{"subdivisions", 4}}, 32},
      {"digit", {{"digit", 8}}, 7 * 24},  // hexagon segments: 6 + 6 fan + 12 side
      {"digit", {{"digit", 1}}, 2 * 24},
      {"digit", {{"digit", 7}, {"depth", 0}}, 3 * 6},
      {"heart", {{"segments", 40}}, 40 * 4},
      {"diamond", {{"sides", 8}}, 8 * 4},
      {"spriteQuad", {{"plane", "xz"}}, 2},
      {"spriteQuad", nlohmann::json::object(), 2},
      {"carBody", {{"style", "hatch"}}, 0},
      {"carBody", {{"style", "super"}}, 0},
      {"carBody", {{"style", "pickup"}}, 0},
      {"carWheels", nlohmann::json::object(), 0},
      {"roadSector", {{"angle", 90}, {"side", "right"}}, 0},
      {"wallStrip", {{"angle", 0}, {"length", 3}}, 0},
  };
  for (const auto& c : cases) {
    MeshData m;
    ASSERT_TRUE(BuildMesh(c.builder, c.params, m)) << c.builder;
    ExpectWellFormed(m, c.builder);
    if (c.triangles) {
      EXPECT_EQ(m.TriangleCount(), c.triangles) << c.builder << " " << c.params;
    }
  }
  MeshData none;
  EXPECT_FALSE(BuildMesh("teapot", {}, none));
  EXPECT_TRUE(none.Empty());
  // A list with a part that cannot be built builds nothing rather than a mesh with a piece missing.
  for (const nlohmann::json& parts :
       {nlohmann::json{{"parts", {{{"builder", "box"}}, {{"builder", "teapot"}}}}},
        nlohmann::json{{"parts", {{{"builder", "box"}}, {{"size", 2}}}}},
        nlohmann::json{{"parts", {{{"builder", "parts"}, {"parts", nlohmann::json::array()}}}}},
        nlohmann::json{{"parts", "box"}}, nlohmann::json::object()}) {
    MeshData m;
    EXPECT_FALSE(BuildMesh("parts", parts, m)) << parts;
    EXPECT_TRUE(m.Empty()) << parts;
  }
}

TEST(MeshBuilders, PartsDrawExactlyAsTheyWouldAlone) {
  // Each part keeps its own vertices bit for bit (no renormalised normals) and its own triangles,
  // after those of the parts before it.
  const nlohmann::json tyre = {{"builder", "cylinder"}, {"radius", 0.07}, {"height", 0.04}, {"segments", 10}, {"axis", "x"}};
  const nlohmann::json hub = {{"builder", "cylinder"}, {"radius", 0.04}, {"height", 0.044}, {"segments", 6}, {"axis", "x"},
                              {"color", {0.7, 0.7, 0.8, 1.0}}};
  MeshData a, b, both;
  ASSERT_TRUE(BuildMesh("cylinder", tyre, a));
  ASSERT_TRUE(BuildMesh("cylinder", hub, b));
  ASSERT_TRUE(BuildMesh("parts", {{"parts", {tyre, hub}}}, both));
  ASSERT_EQ(both.VertexCount(), a.VertexCount() + b.VertexCount());
  ASSERT_EQ(both.indices.size(), a.indices.size() + b.indices.size());
  for (size_t i = 0; i < both.VertexCount(); ++i) {
    const MeshData& src = i < a.VertexCount() ? a : b;
    const size_t k = i < a.VertexCount() ? i : i - a.VertexCount();
    EXPECT_EQ(both.positions[i], src.positions[k]) << i;
    EXPECT_EQ(both.normals[i], src.normals[k]) << i;
    EXPECT_EQ(both.uvs[i], src.uvs[k]) << i;
    EXPECT_EQ(both.colors[i], src.colors[k]) << i;
  }
  for (size_t i = 0; i < both.indices.size(); ++i) {
    const bool first = i < a.indices.size();
    const uint32_t want = first ? a.indices[i] : b.indices[i - a.indices.size()] + static_cast<uint32_t>(a.VertexCount());
    EXPECT_EQ(both.indices[i], want) << i;
  }
}

TEST(MeshBuilders, DigitGlyphBoxCentreAndAdvance) {
  DigitParams p;
  p.height = 1.0f;
  p.width = 0.6f;
  p.spacing = 0.1f;
  p.digit = 8;
  Bounds b = BuildDigit(p).ComputeBounds();
  ExpectNear(b.min, {0, 0, -p.depth / 2}, 1e-3f);
  ExpectNear(b.max, {0.6f, 1.0f, p.depth / 2}, 1e-3f);
  ExpectNear(DigitCentre(p), {0.3f, 0.5f, 0});
  ExpectNear(DigitAdvance(p), {0.7f, 0, 0});
  // A one only lights its right-hand segments.
  p.digit = 1;
  EXPECT_GT(BuildDigit(p).ComputeBounds().min.x, 0.3f);
  for (int d = 0; d <= 9; ++d) EXPECT_NE(DigitSegments(d), 0);
  EXPECT_EQ(DigitSegments(8), 0x7F);
  EXPECT_EQ(DigitSegments(10), 0);
}

TEST(MeshBuilders, CarsSitOnTheGroundFacingForwardAndDiffer) {
  std::vector<Bounds> cabins;
  for (const char* style : {"hatch", "coupe", "pickup", "super"}) {
    CarParams p = CarParams::FromJson({{"style", style}, {"length", 0.5}, {"width", 0.25}});
    MeshData body = BuildCarBody(p), wheels = BuildCarWheels(p);
    Bounds bb = body.ComputeBounds(), wb = wheels.ComputeBounds();
    EXPECT_NEAR(wb.min.y, 0.0f, 1e-4f) << style;     // wheels touch y = 0
    EXPECT_GT(bb.min.y, 0.0f) << style;              // body clears the ground
    EXPECT_NEAR(bb.max.y, p.height, 0.01f) << style;
    EXPECT_NEAR(bb.Size().z, 0.5f, 0.05f) << style;
    EXPECT_NEAR(bb.Size().x, 0.25f, 0.02f) << style;
    // The cabin is the glass-coloured part; its place and length set the styles apart.
    MeshData glass;
    for (size_t i = 0; i < body.VertexCount(); ++i)
      if (body.colors[i] == p.glassColor) glass.positions.push_back(body.positions[i]);
    ASSERT_FALSE(glass.positions.empty()) << style;
    Bounds cabin = glass.ComputeBounds();
    for (const Bounds& other : cabins) {
      float diff = std::fabs(other.min.z - cabin.min.z) + std::fabs(other.max.z - cabin.max.z) +
                   std::fabs(other.max.y - cabin.max.y);
      EXPECT_GT(diff, 0.02f) << style;
    }
    cabins.push_back(cabin);
    // Front wheels are ahead (+z), left wheels at -x.
    EXPECT_GT(CarWheelCentre(p, 0).z, 0.0f);
    EXPECT_LT(CarWheelCentre(p, 0).x, 0.0f);
    EXPECT_LT(CarWheelCentre(p, 3).z, 0.0f);
  }
}

// Each detail adds its parts where a player looks for them, and the painted half of a car holds
// only painted colours, so a material colour on it never tints the lamps or the glass.
TEST(MeshBuilders, CarDetailsSitWhereTheyBelongAndPaintLeavesTheLampsAlone) {
  const nlohmann::json base = {{"length", 0.5}, {"width", 0.25}, {"height", 0.16}, {"wheelRadius", 0.06}};
  auto build = [&](nlohmann::json extra, const char* part) {
    nlohmann::json j = base;
    j.update(extra);
    j["part"] = part;
    return BuildCarBody(CarParams::FromJson(j));
  };
  struct Case {
    nlohmann::json params;
    const char* part;  // the half the detail is in
    // Where it shows, against the same car without it: which bound grows.
    enum { Higher, Wider, Longer, MoreOnly } grows;
    bool alone = true;  // nothing of it in the other half (a scoop's dark mouth is)
  };
  const Case cases[] = {
      {{{"style", "coupe"}, {"spoiler", "tallWing"}}, "paint", Case::Higher, false},
      {{{"style", "hatch"}, {"spoiler", "lip"}}, "paint", Case::Higher},
      {{{"style", "coupe"}, {"spoiler", "ducktail"}}, "paint", Case::MoreOnly},
      {{{"style", "hatch"}, {"roof", "rack"}}, "trim", Case::Higher},
      {{{"style", "pickup"}, {"roof", "lightBar"}}, "trim", Case::Higher},
      {{{"style", "super"}, {"roof", "scoop"}}, "paint", Case::Higher, false},
      {{{"style", "coupe"}, {"flares", true}}, "paint", Case::Wider},
      {{{"style", "pickup"}, {"bullBar", true}}, "trim", Case::Longer},
      {{{"style", "coupe"}, {"bonnetScoop", true}}, "paint", Case::MoreOnly, false},
      {{{"style", "coupe"}, {"stripes", true}}, "paint", Case::MoreOnly},
      {{{"style", "super"}, {"skirts", true}}, "trim", Case::MoreOnly},
      {{{"style", "pickup"}, {"bedCover", true}}, "paint", Case::MoreOnly},
      {{{"style", "coupe"}, {"lights", "round"}}, "trim", Case::MoreOnly},
      {{{"style", "coupe"}, {"lights", "quad"}}, "trim", Case::MoreOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    nlohmann::json detail = {{"spoiler", "none"}}, plain = {{"style", c.params["style"]}, {"spoiler", "none"}};
    detail.update(c.params);
    MeshData with = build(detail, c.part), without = build(plain, c.part);
    ExpectWellFormed(with, "detail");
    EXPECT_GT(with.TriangleCount(), without.TriangleCount());
    const Bounds a = with.ComputeBounds(), b = without.ComputeBounds();
    if (c.grows == Case::Higher) {
      EXPECT_GT(a.max.y, b.max.y + 0.005f);
    } else if (c.grows == Case::Wider) {
      EXPECT_GT(a.max.x, b.max.x + 0.005f);
    } else if (c.grows == Case::Longer) {
      EXPECT_GT(a.max.z, b.max.z + 0.005f);
    }
    // The other half is untouched by the detail.
    const char* other = std::string(c.part) == "paint" ? "trim" : "paint";
    if (c.alone) {
      EXPECT_EQ(build(detail, other).TriangleCount(), build(plain, other).TriangleCount());
    }
  }
  // The halves make the whole; paint holds only white and its darker shade, trim never white.
  for (const char* style : {"hatch", "coupe", "pickup", "super"}) {
    SCOPED_TRACE(style);
    const nlohmann::json all = {{"style", style}, {"stripes", true}, {"roof", "rack"}, {"lights", "slim"}};
    MeshData paint = build(all, "paint"), trim = build(all, "trim"), whole = build(all, "all");
    EXPECT_EQ(paint.TriangleCount() + trim.TriangleCount(), whole.TriangleCount());
    for (const glm::vec4& c : paint.colors) EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r > 0.3f) << c.r << " " << c.g << " " << c.b;
    for (const glm::vec4& c : trim.colors) EXPECT_NE(c, glm::vec4(1.0f));
  }
}

TEST(MeshData, AppendMovesGeometryAndNormals) {
  MeshData a = BuildBox({});
  MeshData merged;
  glm::mat4 t(1.0f);
  t[3] = glm::vec4(5, 0, 0, 1);
  merged.Append(a);
  merged.Append(a, t);
  ExpectWellFormed(merged, "merged");
  EXPECT_EQ(merged.TriangleCount(), 24u);
  Bounds b = merged.ComputeBounds();
  EXPECT_NEAR(b.max.x, 5.5f, kEps);
}
