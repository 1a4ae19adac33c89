// Layout of every piece. Each piece is a driving line (PiecePath) plus spans of road and wall
// along it; triggers and anchors are placed by distance along that line.
#include "Pieces.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "PiecePath.hpp"
#include "track/PieceAnatomy.hpp"

namespace trackgen {

namespace {

using engine::TurnSide;

constexpr float kHalfRoad = kRoadWidth * 0.5f;
constexpr float kWallOffset = kHalfRoad + kWallThickness * 0.5f;  // wall centre from the line
constexpr float kArcStepDegrees = 7.5f;                           // collider mesh resolution

// A stretch [t0, t1] of one section: where road or wall is laid.
struct Span {
  int section;
  float t0 = 0.0f, t1 = 1.0f;
};

float Deg2Len(float degrees) { return kCentreRadius * degrees * kDeg; }

// --------------------------------------------------------------- meshes and colliders

J SpanMeshParams(const Section& sec, const Span& sp, const std::string& builder) {
  J m;
  m["builder"] = builder;
  if (sec.arc.Straight()) {
    m["angle"] = 0.0f;
    m["length"] = sec.arc.length * (sp.t1 - sp.t0);
  } else {
    m["angle"] = sec.arc.angle;
    m["radius"] = sec.arc.radius;
    m["side"] = sec.arc.side == TurnSide::Right ? "right" : "left";
  }
  return m;
}

// A child placed where the span begins, carrying a road or wall mesh built along the span.
J SpanVisual(const std::string& name, const Section& sec, const Span& sp, const std::string& builder,
             float offset, const std::string& material) {
  J node = Node(name, PiecePath::SectionPoint(sec, sp.t0), sec.yaw);
  J mesh = SpanMeshParams(sec, sp, builder);
  if (builder == "roadSector") {
    mesh["width"] = kRoadWidth;
    mesh["uvLength"] = 2.0f;
    mesh["thickness"] = 0.06f;
  } else {
    mesh["offset"] = offset;
    mesh["height"] = kWallHeight;
    mesh["thickness"] = kWallThickness;
    mesh["uvLength"] = 1.0f;
  }
  AddComponent(node, MeshRenderer(mesh, material));
  return node;
}

int Steps(const Section& sec, const Span& sp) {
  if (sec.arc.Straight()) return 1;
  return std::max(1, static_cast<int>(std::ceil(sec.arc.angle * (sp.t1 - sp.t0) / kArcStepDegrees - 1e-4f)));
}

struct TriMesh {
  std::vector<glm::vec3> v;
  std::vector<uint32_t> i;
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    i.insert(i.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
  }
  J Collider() const {
    J c;
    c["type"] = "MeshCollider";
    J verts = J::array(), tris = J::array();
    for (const auto& p : v) {
      verts.push_back(std::round(p.x * 1e4f) / 1e4f);
      verts.push_back(std::round(p.y * 1e4f) / 1e4f);
      verts.push_back(std::round(p.z * 1e4f) / 1e4f);
    }
    for (uint32_t k : i) tris.push_back(k);
    c["vertices"] = verts;
    c["triangles"] = tris;
    c["isTrigger"] = false;
    c["enabled"] = true;
    return c;
  }
};

// Road top between the two edges, in the piece frame.
void AddRoadTop(TriMesh& m, const Section& sec, const Span& sp) {
  const int n = Steps(sec, sp);
  for (int k = 0; k < n; ++k) {
    float ta = sp.t0 + (sp.t1 - sp.t0) * k / n, tb = sp.t0 + (sp.t1 - sp.t0) * (k + 1) / n;
    m.Quad(PiecePath::SectionPoint(sec, ta, -kHalfRoad), PiecePath::SectionPoint(sec, tb, -kHalfRoad),
           PiecePath::SectionPoint(sec, tb, kHalfRoad), PiecePath::SectionPoint(sec, ta, kHalfRoad));
  }
}

// The wall face that looks onto the road: what the car can touch.
void AddWallFace(TriMesh& m, const Section& sec, const Span& sp, float lateral) {
  const int n = Steps(sec, sp);
  const glm::vec3 up(0.0f, kWallHeight, 0.0f);
  for (int k = 0; k < n; ++k) {
    float ta = sp.t0 + (sp.t1 - sp.t0) * k / n, tb = sp.t0 + (sp.t1 - sp.t0) * (k + 1) / n;
    glm::vec3 a = PiecePath::SectionPoint(sec, ta, lateral), b = PiecePath::SectionPoint(sec, tb, lateral);
    m.Quad(a, b, b + up, a + up);
  }
}

// --------------------------------------------------------------- triggers

// The box, in the frame of an object at `origin` turned to `yaw`, that holds the road between
// distances s0 and s1 of the line, from the road up to the trigger height.
// With `clipAtLine`, the box starts where the centre line enters the window: a box square to a
// curve's exit reaches far back along the inner edge otherwise.
J BandTrigger(const PiecePath& path, float s0, float s1, const glm::vec3& origin, float yaw,
              bool enabled = true, bool clipAtLine = false) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  const int n = 24;
  for (int k = 0; k <= n; ++k) {
    float s = s0 + (s1 - s0) * k / n;
    for (float lat : {-kHalfRoad, 0.0f, kHalfRoad}) {
      glm::vec3 p = RotY(path.Point(s, lat) - origin, -yaw);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  if (clipAtLine) lo.z = std::max(lo.z, RotY(path.Point(s0) - origin, -yaw).z);
  lo.y = 0.0f;
  hi.y = kTriggerHeight;
  return BoxCollider((lo + hi) * 0.5f, hi - lo, true, enabled);
}

// A trigger over [s0, s1], square to the road at its middle or, near a piece's end, square to
// the road at the end so that it stops at the end line.
J Trigger(const std::string& tag, const PiecePath& path, float s0, float s1, bool squareToEnd = false) {
  const float mid = 0.5f * (s0 + s1);
  const float yaw = squareToEnd ? path.EndYaw() : path.Yaw(mid);
  J node = Node(tag, path.Point(mid), yaw, tag);
  AddComponent(node, BandTrigger(path, s0, s1, path.Point(mid), yaw));
  return node;
}

// --------------------------------------------------------------- dressing

J Pillar(const std::string& name, const glm::vec3& at) {
  J p = Node(name, at);
  J body;
  body["builder"] = "cylinder";
  body["radius"] = kPillarRadius;
  body["height"] = kPillarHeight;
  body["segments"] = 12;
  // Open at both ends: it stands on the ground and its top is inside the light ring.
  body["caps"] = false;
  body["centre"] = Vec(glm::vec3(0.0f, kPillarHeight * 0.5f, 0.0f));
  AddComponent(p, MeshRenderer(body, "Zhuzi_TextureMat"));
  J light = Node("Light", glm::vec3(0.0f, kPillarHeight, 0.0f));
  J ring;
  ring["builder"] = "cylinder";
  ring["radius"] = kPillarRadius * 1.3f;
  ring["height"] = 0.07f;
  ring["segments"] = 12;
  ring["bottomCap"] = false;  // faces down, and every camera looks from above
  AddComponent(light, MeshRenderer(ring, "zhuziguang_Mat"));
  AddChild(p, light);
  return p;
}

J Barrel(const std::string& name, const glm::vec3& at) {
  J b = Node(name, at);
  J mesh;
  mesh["builder"] = "cylinder";
  mesh["radius"] = kBarrelRadius;
  mesh["height"] = kBarrelHeight;
  mesh["segments"] = 12;
  mesh["bottomCap"] = false;  // stands on the ground
  mesh["centre"] = Vec(glm::vec3(0.0f, kBarrelHeight * 0.5f, 0.0f));
  AddComponent(b, MeshRenderer(mesh, "Tongzi_TextureMat"));
  return b;
}

float DressingLateral() { return kHalfRoad + kWallThickness + kPillarGap; }

// A block of the scenery's theme beside the track: a box that takes the theme's block (kind 3) or
// second wood (kind 2) texture, under a lamp cap that takes the theme's colour.
J ThemeBlock(const std::string& name, const glm::vec3& at, int kind, float height) {
  J b = Node(name, at);
  J body;
  body["builder"] = "box";
  body["size"] = Vec(glm::vec3(kThemeBlockSize, height, kThemeBlockSize));
  body["centre"] = Vec(glm::vec3(0.0f, height * 0.5f, 0.0f));
  AddComponent(b, MeshRenderer(body, kind == 3 ? "ThemeBlock_Mat" : "ThemeWood_Mat"));
  J swap;
  swap["type"] = "TextureSwapComp";
  swap["shader"] = "TextureMix";
  swap["texture_index"] = kind;
  AddComponent(b, swap);
  J cap = Node("Lamp", glm::vec3(0.0f, height, 0.0f));
  J lamp;
  lamp["builder"] = "box";
  lamp["size"] = Vec(glm::vec3(kThemeBlockSize * 1.04f, 0.05f, kThemeBlockSize * 1.04f));
  AddComponent(cap, MeshRenderer(lamp, "ThemeLamp_Mat"));
  J colour;
  colour["type"] = "ColorSwapComp";
  AddComponent(cap, colour);
  AddChild(b, cap);
  return b;
}

// A block each side of every straight unit, outside the pillars; heights and kinds vary along
// the row so the scenery does not read as a fence.
void AddThemeBlocks(J& root, int units, float z0) {
  static const float kHeights[] = {0.55f, 1.2f, 0.8f, 1.5f, 0.65f};
  const float lateral = DressingLateral() + kThemeBlockGap + kThemeBlockSize * 0.5f;
  for (int k = 0; k < units; ++k)
    for (int side = -1; side <= 1; side += 2) {
      const int n = k * 2 + (side > 0 ? 1 : 0);
      const float z = z0 + (k + (side > 0 ? 0.3f : 0.7f)) * kStraightUnit;
      AddChild(root, ThemeBlock(std::string("Block") + (side < 0 ? "L" : "R") + std::to_string(k),
                                {side * lateral, 0.0f, z}, n % 3 == 1 ? 2 : 3, kHeights[n % 5]));
    }
}

J Diamond(const std::string& name, const glm::vec3& at) {
  J d = Node(name, at, 0.0f, "Diamond");
  J mesh;
  mesh["builder"] = "diamond";
  mesh["radius"] = 0.12f;
  mesh["crownHeight"] = 0.06f;
  mesh["pavilionHeight"] = 0.14f;
  AddComponent(d, MeshRenderer(mesh, "Diamond_Mat"));
  AddComponent(d, BoxCollider(glm::vec3(0.0f), glm::vec3(0.3f, 0.3f, 0.3f), true));
  return d;
}

// --------------------------------------------------------------- shared parts

// The game finds a piece's parts by the indices of PieceAnatomy: a piece laid out otherwise
// stops the build here rather than misleading the game.
void RequireChild(const J& piece, int index, const char* name) {
  const J& children = piece["children"];
  if (index < static_cast<int>(children.size()) && children[index].value("name", "") == name) return;
  std::fprintf(stderr, "trackgen: %s: child %d must be \"%s\" (game/track/PieceAnatomy.hpp)\n",
               piece.value("name", "?").c_str(), index, name);
  std::exit(1);
}

// Child PieceAnatomy::exitPoint of every piece.
J ExitPoint(const PiecePath& path) { return Node("ExitPoint", path.EndPoint(), path.EndYaw()); }

struct Layout {
  PiecePath path;
  std::vector<Span> road;                        // road surface spans
  std::vector<Span> leftWall, rightWall;          // wall spans on each side
  std::string roadMaterial = "saiDao_TextureMat";
};

Layout WholeSpans(PiecePath path, const std::string& material) {
  Layout l;
  l.path = std::move(path);
  l.roadMaterial = material;
  for (int k = 0; k < static_cast<int>(l.path.Sections().size()); ++k) {
    l.road.push_back({k, 0.0f, 1.0f});
    l.leftWall.push_back({k, 0.0f, 1.0f});
    l.rightWall.push_back({k, 0.0f, 1.0f});
  }
  return l;
}

// The road and wall visuals of a layout, added to `parent` (a curve's body or a piece root).
void AddVisuals(J& parent, const Layout& l) {
  const auto& secs = l.path.Sections();
  int k = 0;
  for (const Span& sp : l.road)
    AddChild(parent, SpanVisual("RoadMesh" + std::to_string(k++), secs[sp.section], sp, "roadSector", 0.0f,
                                l.roadMaterial));
  k = 0;
  for (const Span& sp : l.leftWall)
    AddChild(parent, SpanVisual("WallMeshL" + std::to_string(k++), secs[sp.section], sp, "wallStrip",
                                -kWallOffset, "zhuziguang_Mat"));
  k = 0;
  for (const Span& sp : l.rightWall)
    AddChild(parent, SpanVisual("WallMeshR" + std::to_string(k++), secs[sp.section], sp, "wallStrip",
                                kWallOffset, "zhuziguang_Mat"));
}

// Road and wall colliders as direct children of the piece: never inside a curve's body, which
// pulses in fever mode and would drag them along.
void AddColliders(J& root, const Layout& l) {
  const auto& secs = l.path.Sections();
  TriMesh road, left, right;
  for (const Span& sp : l.road) AddRoadTop(road, secs[sp.section], sp);
  for (const Span& sp : l.leftWall) AddWallFace(left, secs[sp.section], sp, -kHalfRoad);
  for (const Span& sp : l.rightWall) AddWallFace(right, secs[sp.section], sp, kHalfRoad);
  J r = Node("Road", glm::vec3(0.0f), 0.0f, "Road");
  AddComponent(r, road.Collider());
  AddChild(root, r);
  J wl = Node("WallLeft", glm::vec3(0.0f), 0.0f, "Wall");
  AddComponent(wl, left.Collider());
  AddChild(root, wl);
  J wr = Node("WallRight", glm::vec3(0.0f), 0.0f, "Wall");
  AddComponent(wr, right.Collider());
  AddChild(root, wr);
}

// Straight pieces keep it cheap: box colliders, and the meshes sit on the collider objects.
void AddStraightBody(J& root, float length, const std::string& roadMaterial) {
  PiecePath p;
  p.Straight(length);
  const Section& sec = p.Sections()[0];
  const Span whole{0, 0.0f, 1.0f};
  J r = SpanVisual("Road", sec, whole, "roadSector", 0.0f, roadMaterial);
  r["tag"] = "Road";
  AddComponent(r, BoxCollider({0.0f, -0.05f, length * 0.5f}, {kRoadWidth, 0.1f, length}, false));
  AddChild(root, r);
  for (int side = -1; side <= 1; side += 2) {
    J w = SpanVisual(side < 0 ? "WallLeft" : "WallRight", sec, whole, "wallStrip", side * kWallOffset,
                     "zhuziguang_Mat");
    w["tag"] = "Wall";
    AddComponent(w, BoxCollider({side * kWallOffset, kWallHeight * 0.5f, length * 0.5f},
                                {kWallThickness, kWallHeight, length}, false));
    AddChild(root, w);
  }
}

// --------------------------------------------------------------- straights

J StraightPiece(const std::string& name, int units) {
  const float length = units * kStraightUnit;
  PiecePath path;
  path.Straight(length);
  J root = Node(name);
  AddChild(root, ExitPoint(path));
  J sp = Node("StraightPoint", glm::vec3(0.0f, 0.0f, kStraightPointStart), 0.0f, "StraightPoint");
  const float depth = length - kStraightPointStart - kStraightPointEndGap;
  AddComponent(sp, BoxCollider({0.0f, kTriggerHeight * 0.5f, depth * 0.5f}, {kRoadWidth, kTriggerHeight, depth}, true));
  AddChild(root, sp);
  AddStraightBody(root, length, "saiDao_TextureMat");
  // A pillar on each side of every other unit.
  for (int k = 0; k < units; k += 2) {
    const float z = (k + 0.5f) * kStraightUnit;
    AddChild(root, Pillar("PillarL" + std::to_string(k), {-DressingLateral(), 0.0f, z}));
    AddChild(root, Pillar("PillarR" + std::to_string(k), {DressingLateral(), 0.0f, z}));
  }
  AddThemeBlocks(root, units, 0.0f);
  return root;
}

// --------------------------------------------------------------- curves

J CurvePiece(const std::string& name, float angle, TurnSide side, Form form) {
  const bool right = side == TurnSide::Right;
  Layout l;
  PiecePath path;
  const bool loop = angle > 180.0f;
  if (loop) path.Straight(kLeadLength);
  path.Arc(angle, side, kCentreRadius);
  if (loop) path.Straight(kLeadLength);
  const std::string material = angle < 135.0f ? "curve90_TextureMat"
                               : angle < 225.0f ? "curve180_TextureMat" : "curve270_TextureMat";
  if (!loop) {
    l = WholeSpans(path, material);
  } else {
    // The way out crosses the way in on the level, a lead length from the piece's entry: both
    // leads leave their walls open where the other road passes, and the way out lays no road
    // over the crossing (the way in covers it).
    l.path = path;
    l.roadMaterial = material;
    const float gap = kHalfRoad + kWallThickness;
    const float lead = kLeadLength;
    const float a = (kCentreRadius - gap) / lead, b = (kCentreRadius + gap) / lead;
    const float ra = (kCentreRadius - kHalfRoad) / lead, rb = (kCentreRadius + kHalfRoad) / lead;
    l.road = {{0, 0.0f, 1.0f}, {1, 0.0f, 1.0f}, {2, 0.0f, ra}, {2, rb, 1.0f}};
    for (auto* wall : {&l.leftWall, &l.rightWall})
      *wall = {{0, 0.0f, a}, {0, b, 1.0f}, {1, 0.0f, 1.0f}, {2, 0.0f, a}, {2, b, 1.0f}};
  }
  const Section& arcSec = path.Sections()[loop ? 1 : 0];
  const float a0 = arcSec.s0, a1 = arcSec.s0 + arcSec.Length(), arcLen = arcSec.Length();
  const glm::vec3 pivot = PiecePath::Pivot(arcSec);

  J root = Node(name);
  // PieceAnatomy::exitPoint: exit anchor.
  AddChild(root, ExitPoint(path));

  // curveBody: what pulses in fever mode: the sign anchor (bodyNumPoint), the combo-burst anchor
  // (bodyComboExplodePoint), then the looks.
  J body = Node("Body");
  AddChild(body, Node("NumPoint", pivot + glm::vec3(0.0f, kSignHeight, 0.0f)));
  AddChild(body, Node("ComboExplodePoint", path.Point(a0 + arcLen * 0.5f) + glm::vec3(0.0f, 0.3f, 0.0f)));
  AddVisuals(body, l);
  const float outer = right ? -DressingLateral() : DressingLateral();
  const int pillars = angle < 135.0f ? 2 : angle < 225.0f ? 3 : 4;
  for (int k = 0; k < pillars; ++k) {
    float s = a0 + arcLen * (k + 0.5f) / pillars;
    AddChild(body, Pillar("Pillar" + std::to_string(k), path.Point(s, outer)));
  }
  // Barrels inside the bend, a pair at its middle.
  for (int k = 0; k < 2; ++k) {
    float s = a0 + arcLen * 0.5f + (k - 0.5f) * 0.3f;
    AddChild(body, Barrel("Barrel" + std::to_string(k), path.Point(s, -outer)));
  }
  if (loop) {
    const float island = kCentreRadius - kHalfRoad - kWallThickness - 0.05f;
    if (form == Form::D) {
      // D: the loop's island is paved with its own ground.
      J ground = Node("LoopGround", pivot + glm::vec3(0.0f, -0.01f, 0.0f));
      J disc;
      disc["builder"] = "cylinder";
      disc["radius"] = island;
      disc["height"] = 0.02f;
      disc["segments"] = 32;
      AddComponent(ground, MeshRenderer(disc, "curve270_Texturedimain_Mat"));
      AddChild(body, ground);
    } else {
      // H: a ring of pillars and barrels stands on the island.
      for (int k = 0; k < 4; ++k) {
        glm::vec3 at = pivot + RotY({0.0f, 0.0f, island * 0.6f}, 45.0f + 90.0f * k);
        AddChild(body, k % 2 ? Barrel("IslandBarrel" + std::to_string(k), at)
                             : Pillar("IslandPillar" + std::to_string(k), at));
      }
    }
  }
  AddChild(root, body);

  // curveNewBestMarker: new-best marker near the exit: a disabled trigger and a flat sprite, invisible until the
  // generator switches both on. The sprite stands in its xy plane, so the object lies it flat.
  {
    const float s0 = a1 - Deg2Len(kNewBestWindowDegrees), s1 = a1 - kEndGap;
    const float mid = 0.5f * (s0 + s1);
    // Lifted off the road surface, which it would otherwise fight for depth.
    const glm::vec3 at = path.Point(mid) + glm::vec3(0.0f, kFlatLift, 0.0f);
    const float yaw = loop ? path.Yaw(mid) : path.EndYaw();
    J marker = Node("NewBestPoint", at, 0.0f, "NewBestPoint");
    SetRotation(marker, {90.0f, yaw, 0.0f});
    // The collider is written in the flat frame: its y is along the road, its z points down.
    J box = BandTrigger(path, s0, s1, at, yaw, false);
    auto c = box["center"], sz = box["size"];
    box["center"] = J::array({c[0], c[2], -c[1].get<float>()});
    box["size"] = J::array({sz[0], sz[2], sz[1]});
    AddComponent(marker, box);
    J sprite;
    sprite["type"] = "SpriteRenderer";
    sprite["material"] = "NewBestLine_Mat";
    sprite["color"] = J::array({1.0f, 1.0f, 1.0f, 0.0f});
    sprite["size"] = J::array({kRoadWidth, 0.35f});
    sprite["billboard"] = false;
    sprite["enabled"] = true;
    AddComponent(marker, sprite);
    AddChild(root, marker);
  }

  // curveHeartSlots: heart slots on the line, spread over the arc.
  {
    J hearts = Node("HeartPoint");
    const int slots = angle < 135.0f ? 2 : angle < 225.0f ? 3 : 4;
    for (int k = 0; k < slots; ++k) {
      float s = a0 + arcLen * (k + 1.0f) / (slots + 1.0f);
      AddChild(hearts, Node("Slot" + std::to_string(k), path.Point(s), path.Yaw(s)));
    }
    AddChild(root, hearts);
  }

  // curveTurnPoint: turn point. Its position is the pivot the car circles; its volume covers the road from
  // where the pivot comes abeam.
  {
    J tp = Node("TurnPoint", pivot, arcSec.yaw, "TurnPoint");
    J info;
    info["type"] = "CurveTrackInfo";
    info["turnDir"] = right ? "right" : "left";
    AddComponent(tp, info);
    AddComponent(tp, BandTrigger(path, a0, a0 + kTurnPointLength, pivot, arcSec.yaw));
    AddChild(root, tp);
  }
  // curveComboGate1, curveComboGate2: the two combo gates.
  for (auto [tag, frac] : {std::pair{"ComboPoin1", kCombo1Fraction}, std::pair{"ComboPoint2", kCombo2Fraction}}) {
    float s = a0 + arcLen * frac;
    AddChild(root, Trigger(tag, path, s - kComboGateDepth * 0.5f, s + kComboGateDepth * 0.5f));
  }
  // curveSwingPoint: swing point. Forward is the road direction after the curve; its position is where a
  // revived car is put back.
  {
    const float exitYaw = path.Yaw(a1);
    const glm::vec3 at = path.Point(a1) + RotY(glm::vec3(0.0f, 0.0f, 1.0f), exitYaw) * kReviveSpotAhead;
    J sw = Node("SwingPoint", at, exitYaw, "SwingPoint");
    AddComponent(sw, BandTrigger(path, a1 - Deg2Len(kSwingWindowDegrees), a1 - kEndGap, at, exitYaw, true, true));
    AddChild(root, sw);
  }
  // curveScorePoint: score point, after the release window has opened.
  AddChild(root, Trigger("ScorePoint", path, a1 - Deg2Len(kScoreWindowStartDegrees), a1 - Deg2Len(kScoreWindowEndDegrees), !loop));

  AddColliders(root, l);
  namespace A = PieceAnatomy;
  RequireChild(root, A::exitPoint, "ExitPoint");
  RequireChild(root, A::curveBody, "Body");
  RequireChild(root, A::curveNewBestMarker, "NewBestPoint");
  RequireChild(root, A::curveHeartSlots, "HeartPoint");
  RequireChild(root, A::curveTurnPoint, "TurnPoint");
  RequireChild(root, A::curveComboGate1, "ComboPoin1");
  RequireChild(root, A::curveComboGate2, "ComboPoint2");
  RequireChild(root, A::curveSwingPoint, "SwingPoint");
  RequireChild(root, A::curveScorePoint, "ScorePoint");
  RequireChild(root["children"][A::curveBody], A::bodyNumPoint, "NumPoint");
  RequireChild(root["children"][A::curveBody], A::bodyComboExplodePoint, "ComboExplodePoint");
  return root;
}

// --------------------------------------------------------------- level-up, end, start

J LevelUpPiece() {
  PiecePath path;
  path.Straight(kLevelUpLength);
  J root = Node("LevelUpTrack");
  AddChild(root, ExitPoint(path));
  const float d = kLevelUpTriggerDepth;
  auto box = [&](float from, float originZ) {
    return BoxCollider({0.0f, kTriggerHeight * 0.5f, from + d * 0.5f - originZ}, {kRoadWidth, kTriggerHeight, d}, true);
  };
  // While boosting the car is pulled sideways onto the centre line through the level-up point.
  J up = Node("LevelUpPoint", {0.0f, 0.0f, kLevelUpPointAt}, 0.0f, "LevelUpPoint");
  AddComponent(up, box(kLevelUpPointAt, kLevelUpPointAt));
  AddChild(root, up);
  J close = Node("LevelUpEffectClosePoint", {0.0f, 0.0f, kLevelUpEffectCloseAt}, 0.0f, "LevelUpEffectClosePoint");
  AddComponent(close, box(kLevelUpEffectCloseAt, kLevelUpEffectCloseAt));
  AddChild(root, close);
  J reduce = Node("SpeedReducePoint", {0.0f, 0.0f, kSpeedReduceAt}, 0.0f, "SpeedReducePoint");
  AddComponent(reduce, box(kSpeedReduceAt, kSpeedReduceAt));
  AddChild(root, reduce);
  AddStraightBody(root, kLevelUpLength, "saiDao_TextureMat");
  // A laser gate over the level-up point, diamonds down the boost strip.
  for (int side = -1; side <= 1; side += 2)
    AddChild(root, Pillar(side < 0 ? "GateL" : "GateR", {side * DressingLateral(), 0.0f, kLevelUpPointAt}));
  J beam = Node("GateBeam", {0.0f, kPillarHeight * 0.8f, kLevelUpPointAt});
  J quad;
  quad["builder"] = "spriteQuad";
  quad["size"] = J::array({2.0f * DressingLateral(), 0.5f});
  AddComponent(beam, MeshRenderer(quad, "jiguang_TextureMat"));
  AddChild(root, beam);
  for (int k = 0; k < 4; ++k)
    AddChild(root, Diamond("Diamond" + std::to_string(k), {0.0f, 0.25f, kLevelUpPointAt + 0.5f + 0.4f * k}));
  for (int k = 0; k < 3; ++k) {
    float z = kLevelUpLength * (k + 0.5f) / 3.0f;
    AddChild(root, Pillar("PillarL" + std::to_string(k), {-DressingLateral(), 0.0f, z + 0.5f}));
    AddChild(root, Pillar("PillarR" + std::to_string(k), {DressingLateral(), 0.0f, z + 0.5f}));
  }
  return root;
}

J EndPiece() {
  PiecePath path;
  path.Straight(kEndLength);
  J root = Node("CheckPointEndTrack");
  AddChild(root, ExitPoint(path));
  J end = Node("CheckPointEndPoint", {0.0f, 0.0f, kEndPointAt}, 0.0f, "CheckPointEndPoint");
  AddComponent(end, BoxCollider({0.0f, kTriggerHeight * 0.5f, 0.15f}, {kRoadWidth, kTriggerHeight, 0.3f}, true));
  AddChild(root, end);
  AddStraightBody(root, kEndLength, "saiDao_TextureMat");
  // The finish line: a chequered strip across the road and a gate over it.
  J line = Node("FinishLine", {0.0f, 0.005f, kEndPointAt + 0.15f});
  J quad;
  quad["builder"] = "spriteQuad";
  quad["plane"] = "xz";
  quad["size"] = J::array({kRoadWidth, 0.5f});
  AddComponent(line, MeshRenderer(quad, "qidian_TextureMat"));
  AddChild(root, line);
  for (int side = -1; side <= 1; side += 2)
    AddChild(root, Pillar(side < 0 ? "GateL" : "GateR", {side * DressingLateral(), 0.0f, kEndPointAt + 0.15f}));
  for (int k = 0; k < 4; ++k)
    AddChild(root, Barrel("Barrel" + std::to_string(k), {(k - 1.5f) * 0.35f, 0.0f, kEndLength - 0.3f}));
  return root;
}

J StartPiece() {
  PiecePath path;
  path.Straight(kStartLength);
  J root = Node("Model_Track_Start");
  AddChild(root, ExitPoint(path));
  AddStraightBody(root, kStartLength, "qidian_TextureMat");
  J ground = Node("StartGround", {0.0f, -0.02f, kStartLength * 0.5f});
  J plane;
  plane["builder"] = "groundPlane";
  plane["size"] = J::array({6.0f, kStartLength + 3.0f});
  plane["tiling"] = J::array({1.0f, 1.0f});
  AddComponent(ground, MeshRenderer(plane, "qidian_dimian_TextureMat"));
  AddChild(root, ground);
  for (int k = 0; k < 2; ++k) {
    float z = 0.5f + k * 2.5f;
    AddChild(root, Pillar("PillarL" + std::to_string(k), {-DressingLateral(), 0.0f, z}));
    AddChild(root, Pillar("PillarR" + std::to_string(k), {DressingLateral(), 0.0f, z}));
  }
  AddThemeBlocks(root, static_cast<int>(kStartLength / kStraightUnit), 0.0f);
  return root;
}

// The start line's lights, driven by the game's start-line effect: six light bars (0-3 stand
// beside the gate and grow up their y, 4 and 5 lie along the road and grow along their z), a
// laser across the gate (grows along its y, turned to run across the road), small lamps and two
// glows. The bars are modelled at a hundredth: the effect scales them between 0 and 100.
J StartLineLights() {
  constexpr float kGateZ = 2.1f;  // along the start piece, just ahead of the car
  constexpr float kBarX = kHalfRoad + kWallThickness + 0.1f;
  J root = Node("QiDianLights");
  auto box = [](const glm::vec3& size, const glm::vec3& centre) {
    J m;
    m["builder"] = "box";
    m["size"] = Vec(size);
    m["centre"] = Vec(centre);
    return m;
  };
  auto flat = [](float w, float l) {
    J m;
    m["builder"] = "spriteQuad";
    m["plane"] = "xz";
    m["size"] = J::array({w, l});
    return m;
  };
  const float postH = 0.009f, postW = 0.0006f;  // 0.9 tall, 0.06 wide at full size
  const glm::vec3 posts[4] = {{-kBarX, 0.0f, kGateZ - 0.35f}, {-kBarX, 0.0f, kGateZ + 0.35f},
                              {kBarX, 0.0f, kGateZ - 0.35f}, {kBarX, 0.0f, kGateZ + 0.35f}};
  for (int i = 0; i < 4; ++i) {
    J bar = Node("DaBai" + std::to_string(i), posts[i]);
    SetScale(bar, {100.0f, 0.0f, 100.0f});
    AddComponent(bar, MeshRenderer(box({postW, postH, postW}, {0.0f, postH * 0.5f, 0.0f}), "dabai_Mat"));
    AddChild(root, bar);
  }
  const float stripL = 0.036f;  // 3.6 long at full size
  for (int i = 0; i < 2; ++i) {
    J bar = Node("DaBai" + std::to_string(4 + i), {i == 0 ? -kBarX - 0.35f : kBarX + 0.35f, 0.0f, 0.2f});
    SetScale(bar, {100.0f, 100.0f, 0.0f});
    AddComponent(bar, MeshRenderer(box({0.0005f, 0.0002f, stripL}, {0.0f, 0.0001f, stripL * 0.5f}), "dabai_Mat"));
    AddChild(root, bar);
  }
  {
    J laser = Node("JiGuang", {0.0f, 0.4f, kGateZ});
    SetRotation(laser, {0.0f, 0.0f, 90.0f});
    SetScale(laser, {100.0f, 0.0f, 100.0f});
    AddComponent(laser, MeshRenderer(box({0.0004f, 2.0f * kBarX / 100.0f, 0.0004f}, glm::vec3(0.0f)), "languang_b_Mat"));
    AddChild(root, laser);
  }
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 4; ++k) {
      J lamp = Node(std::string("XiaoBai") + (side < 0 ? "L" : "R") + std::to_string(k),
                    {side * kBarX, kWallHeight, 0.4f + 0.3f * k});
      AddComponent(lamp, MeshRenderer(box({0.07f, 0.05f, 0.07f}, {0.0f, 0.025f, 0.0f}), "xiaobai_Mat"));
      AddChild(root, lamp);
    }
  J line = Node("StartLineGlow", {0.0f, kFlatLift, kGateZ});
  AddComponent(line, MeshRenderer(flat(kRoadWidth, 0.14f), "baiguang_c_Mat"));
  AddChild(root, line);
  for (int side = -1; side <= 1; side += 2) {
    J glow = Node(side < 0 ? "EdgeGlowL" : "EdgeGlowR", {side * (kBarX + 0.35f), 0.006f, kStartLength * 0.5f});
    AddComponent(glow, MeshRenderer(flat(0.3f, kStartLength + 1.0f), "languang_c_Mat"));
    AddChild(root, glow);
  }
  return root;
}

// --------------------------------------------------------------- number signs, pick-ups

// A digit stands turned half round so that a sign turned to face -z reads left to right for a
// car coming down +z: digitCentre its centre, digitNext where the next digit begins.
J Digit(int d) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", d == 0 ? 10 : d);
  J root = Node(std::string("Model_Scene_Number_") + buf, glm::vec3(0.0f), 180.0f);
  J mesh;
  mesh["builder"] = "digit";
  mesh["digit"] = d;
  mesh["height"] = kDigitHeight;
  mesh["width"] = kDigitWidth;
  mesh["stroke"] = 0.14f;
  mesh["depth"] = 0.1f;
  mesh["spacing"] = kDigitSpacing;
  AddComponent(root, MeshRenderer(mesh, "numColorMat"));
  AddChild(root, Node("Centre", {kDigitWidth * 0.5f, kDigitHeight * 0.5f, 0.0f}));
  AddChild(root, Node("Next", {kDigitWidth + kDigitSpacing, 0.0f, 0.0f}));
  RequireChild(root, PieceAnatomy::digitCentre, "Centre");
  RequireChild(root, PieceAnatomy::digitNext, "Next");
  return root;
}

}  // namespace

J HeartModel(const glm::vec3& at) {
  J heart = Node("Heart", at);
  SetScale(heart, glm::vec3(100.0f));
  J hm;
  hm["builder"] = "heart";
  hm["size"] = 0.012f;
  hm["depth"] = 0.004f;
  AddComponent(heart, MeshRenderer(hm, "Heart_Mat"));
  return heart;
}

namespace {

// The heart pick-up: the root is the trigger the car collects (and destroys); children 1 and 2
// are the two parts that pulse. They are modelled at a hundredth and scaled up by 100, as the
// pulse works in those units.
J HeartPickup() {
  J root = Node("Model_Prop_NengLiangKuai2_Parts", glm::vec3(0.0f), 0.0f, "HeartPoint");
  AddComponent(root, BoxCollider({0.0f, 0.5f, 0.0f}, {2.5f, 2.5f, 2.5f}, true));
  J effect;
  effect["type"] = "NengLiangKuaiEffect";
  AddComponent(root, effect);
  J base = Node("Base", {0.0f, -0.9f, 0.0f});
  J ring;
  ring["builder"] = "cylinder";
  ring["radius"] = 0.6f;
  ring["height"] = 0.05f;
  ring["segments"] = 24;
  AddComponent(base, MeshRenderer(ring, "HeartGlow_Mat"));
  AddChild(root, base);
  AddChild(root, HeartModel({0.0f, 0.5f, 0.0f}));
  J glow = Node("Glow", {0.0f, 0.5f, 0.05f});
  SetScale(glow, glm::vec3(100.0f));
  J gq;
  gq["builder"] = "spriteQuad";
  gq["size"] = J::array({0.02f, 0.02f});
  AddComponent(glow, MeshRenderer(gq, "HeartGlow_Mat"));
  AddChild(root, glow);
  return root;
}

J GeneratorScene() {
  J root = Node("TrackSpawn");
  J spawn;
  spawn["type"] = "TrackSpawn";
  J nums = J::array();
  for (int d = 0; d <= 9; ++d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Prefab/TrackNum/Model_Scene_Number_%02d", d == 0 ? 10 : d);
    nums.push_back(buf);
  }
  nums.push_back("Prefab/TrackNum/Model_Scene_NumberBase");
  spawn["TrackNumArray"] = nums;
  AddComponent(root, spawn);
  // Child 0 is the group the start piece lives in (shown and hidden as one); the start piece is
  // laid back so the car, at the origin, stands on it with the start line ahead.
  J group = Node("StartTrack");
  J start = StartPiece();
  start["transform"]["position"] = Vec(glm::vec3(0.0f, 0.0f, -1.5f));
  AddChild(group, start);
  J lights = StartLineLights();
  lights["transform"]["position"] = Vec(glm::vec3(0.0f, 0.0f, -1.5f));
  AddChild(group, lights);
  AddChild(root, group);
  J ground = Node("Ground", {0.0f, -0.05f, 0.0f});
  J plane;
  plane["builder"] = "groundPlane";
  plane["size"] = J::array({400.0f, 400.0f});
  plane["tiling"] = J::array({100.0f, 100.0f});
  AddComponent(ground, MeshRenderer(plane, "PlaneColorMat"));
  AddChild(root, ground);
  // The theme's floor, over the scheme-tinted ground and under everything laid on it.
  J floor = Node("ThemeFloor", {0.0f, -0.045f, 0.0f});
  AddComponent(floor, MeshRenderer(plane, "ThemeFloor_Mat"));
  J swap;
  swap["type"] = "TextureSwapComp";
  swap["shader"] = "TextureMix";
  swap["texture_index"] = 1;
  AddComponent(floor, swap);
  AddChild(root, floor);
  return root;
}

}  // namespace

std::map<std::string, J> AllPrefabs() {
  std::map<std::string, J> out;
  const std::string t3 = "Track3/";
  out[t3 + "Model_Track_01"] = StraightPiece("Model_Track_01", 1);
  out[t3 + "Model_Track_03"] = StraightPiece("Model_Track_03", 3);
  out[t3 + "Model_Track_04"] = StraightPiece("Model_Track_04", 4);
  out[t3 + "Model_Track_05"] = StraightPiece("Model_Track_05", 5);
  out[t3 + "Model_Curve_90_01_L"] = CurvePiece("Model_Curve_90_01_L", 90.0f, TurnSide::Left, Form::None);
  out[t3 + "Model_Curve_90_01_R"] = CurvePiece("Model_Curve_90_01_R", 90.0f, TurnSide::Right, Form::None);
  out[t3 + "Model_Curve_180_01_L"] = CurvePiece("Model_Curve_180_01_L", 180.0f, TurnSide::Left, Form::None);
  out[t3 + "Model_Curve_180_01_R"] = CurvePiece("Model_Curve_180_01_R", 180.0f, TurnSide::Right, Form::None);
  out[t3 + "Model_Curve_270_02_L_H"] = CurvePiece("Model_Curve_270_02_L_H", 270.0f, TurnSide::Left, Form::H);
  out[t3 + "Model_Curve_270_01_R_H"] = CurvePiece("Model_Curve_270_01_R_H", 270.0f, TurnSide::Right, Form::H);
  out[t3 + "Model_Curve_270_01_L_D"] = CurvePiece("Model_Curve_270_01_L_D", 270.0f, TurnSide::Left, Form::D);
  out[t3 + "Model_Curve_270_02_R_D"] = CurvePiece("Model_Curve_270_02_R_D", 270.0f, TurnSide::Right, Form::D);
  out[t3 + "LevelUpTrack"] = LevelUpPiece();
  out[t3 + "CheckPointEndTrack"] = EndPiece();
  out[t3 + "StartTrack/Model_Track_Start"] = StartPiece();
  out[t3 + "TrackSpawn"] = GeneratorScene();
  for (int d = 0; d <= 9; ++d) {
    J digit = Digit(d);
    out["TrackNum/" + digit["name"].get<std::string>()] = digit;
  }
  out["TrackNum/Model_Scene_NumberBase"] = Node("Model_Scene_NumberBase");
  out["EffectModel/Model_Prop_NengLiangKuai2_Parts"] = HeartPickup();
  out["EffectModel/Diamond"] = Diamond("Diamond", glm::vec3(0.0f));
  out["EffectModel/ZuanShi"] = Diamond("ZuanShi", glm::vec3(0.0f));
  out.merge(AllEffects());
  return out;
}

std::map<std::string, J> AllMaterials() {
  std::map<std::string, J> out;
  auto mix = [&](const std::string& name, const std::string& look) {
    J m;
    m["shader"] = "TextureMix";
    m["blend"] = "opaque";
    m["_Color"] = J::array({1.0f, 1.0f, 1.0f, 1.0f});
    m["_MainTex"] = "Textures/" + look + "_0";
    m["_SubTex"] = "Textures/" + look + "_0";
    m["_MixValue"] = 0.0f;
    out[name] = m;
  };
  // The textured parts the colour schemes cross-fade; one material per kind of part, shared by
  // every piece that has one.
  mix("curve90_TextureMat", "Curve90");
  mix("curve180_TextureMat", "Curve180");
  mix("curve270_TextureMat", "Curve270");
  mix("curve270_Texturedimain_Mat", "Curve270Ground");
  mix("saiDao_TextureMat", "Road");
  mix("qidian_TextureMat", "StartLine");
  mix("qidian_dimian_TextureMat", "StartGround");
  mix("Zhuzi_TextureMat", "Pillar");
  mix("Tongzi_TextureMat", "Barrel");
  auto unlit = [&](const std::string& name, glm::vec4 colour, const std::string& blend) {
    J m;
    m["shader"] = "Unlit";
    m["blend"] = blend;
    m["_Color"] = Vec(colour);
    if (blend != "opaque") m["zwrite"] = false;
    out[name] = m;
  };
  const glm::vec4 light0(13.0f / 255.0f, 1.0f, 246.0f / 255.0f, 1.0f);  // scheme 0 light colour
  unlit("zhuziguang_Mat", light0, "opaque");  // pillar lights and the neon walls
  unlit("numColorMat", light0, "opaque");
  {
    J m;
    m["shader"] = "Unlit";
    m["blend"] = "additive";
    m["_Color"] = J::array({1.0f, 1.0f, 1.0f, 1.0f});
    m["_MainTex"] = "Textures/Laser_0";
    m["zwrite"] = false;
    m["cull"] = "off";
    out["jiguang_TextureMat"] = m;
  }
  {
    J m;
    m["shader"] = "Lit";
    m["_Color"] = J::array({12.0f / 255.0f, 28.0f / 255.0f, 32.0f / 255.0f, 1.0f});
    m["_MainTex"] = "Textures/Grid";
    out["PlaneColorMat"] = m;
  }
  {
    J m;
    m["shader"] = "Unlit";
    m["blend"] = "alpha";
    m["_MainTex"] = "Textures/White";
    m["_Color"] = J::array({1.0f, 1.0f, 1.0f, 1.0f});
    m["zwrite"] = false;
    m["cull"] = "off";
    out["NewBestLine_Mat"] = m;
  }
  // The start line's lights, in scheme 0's resting colours; the start-line effect drives them.
  unlit("dabai_Mat", {5.0f / 255.0f, 32.0f / 255.0f, 53.0f / 255.0f, 1.0f}, "opaque");
  unlit("xiaobai_Mat", {0.0f, 74.0f / 255.0f, 82.0f / 255.0f, 1.0f}, "opaque");
  unlit("languang_b_Mat", {0.0f, 24.0f / 255.0f, 31.0f / 255.0f, 1.0f}, "additive");
  unlit("languang_c_Mat", {0.0f, 66.0f / 255.0f, 75.0f / 255.0f, 1.0f}, "additive");
  unlit("baiguang_c_Mat", {0.0f, 54.0f / 255.0f, 72.0f / 255.0f, 1.0f}, "additive");
  unlit("Heart_Mat", {1.0f, 0.25f, 0.45f, 1.0f}, "opaque");
  unlit("HeartGlow_Mat", {1.0f, 0.3f, 0.5f, 0.6f}, "additive");
  {
    J m;
    m["shader"] = "Lit";
    m["_Color"] = J::array({0.55f, 0.95f, 1.0f, 1.0f});
    m["_Emission"] = 1.6f;
    out["Diamond_Mat"] = m;
  }
  // The scenery's themes: the floor over the ground (alpha, drawn after the opaque world and
  // before the effects), the two kinds of block and their lamps. The theme manager puts each
  // theme's textures and colour on.
  {
    J m;
    m["shader"] = "Lit";
    m["blend"] = "alpha";
    m["zwrite"] = false;
    m["queue"] = 2400;
    m["_Color"] = J::array({1.0f, 1.0f, 1.0f, 1.0f});
    m["_MainTex"] = "Textures/ThemeFloor_0";
    out["ThemeFloor_Mat"] = m;
  }
  for (const auto& [name, look] : {std::pair{"ThemeBlock_Mat", "ThemeBlock_0"}, std::pair{"ThemeWood_Mat", "ThemeWood_0"}}) {
    J m;
    m["shader"] = "Lit";
    m["_Color"] = J::array({1.0f, 1.0f, 1.0f, 1.0f});
    m["_MainTex"] = std::string("Textures/") + look;
    out[name] = m;
  }
  unlit("ThemeLamp_Mat", {120.0f / 255.0f, 230.0f / 255.0f, 1.0f, 1.0f}, "opaque");
  return out;
}

}  // namespace trackgen
