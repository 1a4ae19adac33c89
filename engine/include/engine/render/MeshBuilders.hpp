#pragma once
// Meshes built in code from a few parameters, so prefabs name a builder and its numbers instead
// of shipping model files. Pure CPU: usable without GL by tests and the track generator.
//
// Frame: left-handed, x right, y up, z forward. Paths (road sectors, wall strips) start at the
// origin heading +z; a right turn bends toward +x. Yaw is in degrees, 0 facing +z, 90 facing +x.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/MeshData.hpp"

namespace engine {

enum class TurnSide { Left, Right };

// A centre line: a straight of `length` when `angle` is 0, else an arc of `angle` degrees with
// centre-line `radius`, turning to `side`.
struct ArcPath {
  float radius = 2.5f;   // units, arcs only
  float angle = 0.0f;    // degrees, 0 = straight
  float length = 2.0f;   // units, straights only
  TurnSide side = TurnSide::Left;

  bool Straight() const { return angle <= 0.0f; }
  float Length() const;  // along the centre line
  // Point at fraction t in [0, 1] of the way, moved `lateral` units to the right of the heading.
  glm::vec3 Point(float t, float lateral = 0.0f) const;
  glm::vec3 Forward(float t) const;
  glm::vec3 Right(float t) const;
  float Yaw(float t) const;  // degrees in [0, 360)
  // Centre of the arc (the pivot a turn is driven around); the origin for a straight.
  glm::vec3 Centre() const;

  static ArcPath FromJson(const nlohmann::json& j);
};

struct BoxParams {
  glm::vec3 size{1.0f};
  glm::vec3 centre{0.0f};
  glm::vec4 color{1.0f};
  static BoxParams FromJson(const nlohmann::json& j);
};
MeshData BuildBox(const BoxParams& p);

struct CylinderParams {
  float radius = 0.5f;
  float height = 1.0f;
  int segments = 16;
  bool caps = true;
  char axis = 'y';  // 'x', 'y' or 'z'
  glm::vec3 centre{0.0f};
  glm::vec4 color{1.0f};
  // With caps, either end can still be left open where nothing ever sees it (standing on the
  // ground, or inside something larger).
  bool bottomCap = true;  // the end at -axis
  bool topCap = true;     // the end at +axis
  static CylinderParams FromJson(const nlohmann::json& j);
};
MeshData BuildCylinder(const CylinderParams& p);

// The drivable surface of one piece: a flat top (normal up; u runs 0 at the left edge to 1 at
// the right edge, v runs along the road, one repeat per `uvLength` units) and, when
// `thickness` > 0, the two side faces and the end faces of the slab below it.
struct RoadSectorParams {
  ArcPath path{2.5f, 90.0f, 2.0f, TurnSide::Left};
  float width = 1.8f;
  int segments = 0;        // 0: one per 7.5 degrees of arc (1 for a straight)
  float uvLength = 2.0f;
  float thickness = 0.08f;
  glm::vec4 color{1.0f};
  static RoadSectorParams FromJson(const nlohmann::json& j);
};
MeshData BuildRoadSector(const RoadSectorParams& p);
int RoadSegments(const ArcPath& path, int requested);

// A wall of rectangular section swept along a path, its middle `offset` units to the right of
// the centre line (use -width/2 and +width/2 of the road for the two walls of a sector).
struct WallStripParams {
  ArcPath path{2.5f, 90.0f, 2.0f, TurnSide::Left};
  float offset = 0.0f;
  float height = 0.25f;
  float thickness = 0.08f;
  int segments = 0;
  float uvLength = 1.0f;
  glm::vec4 color{1.0f};
  static WallStripParams FromJson(const nlohmann::json& j);
};
MeshData BuildWallStrip(const WallStripParams& p);

// Flat ground centred on the origin, normal up, the texture repeated `tiling` times.
struct GroundPlaneParams {
  glm::vec2 size{100.0f, 100.0f};  // x, z
  glm::vec2 tiling{50.0f, 50.0f};
  int subdivisions = 1;
  float y = 0.0f;
  glm::vec4 color{1.0f};
  static GroundPlaneParams FromJson(const nlohmann::json& j);
};
MeshData BuildGroundPlane(const GroundPlaneParams& p);

// Seven-segment digits with pointed segment ends, standing in the xy plane and facing -z (toward
// a viewer coming down +z). The glyph fills x in [0, width], y in [0, height], z in
// [-depth/2, depth/2]; depth 0 gives a flat front face only.
struct DigitParams {
  int digit = 0;
  float height = 1.0f;
  float width = 0.55f;
  float stroke = 0.14f;
  float depth = 0.1f;
  float spacing = 0.12f;  // gap before the next digit
  glm::vec4 color{1.0f};
  static DigitParams FromJson(const nlohmann::json& j);
};
MeshData BuildDigit(const DigitParams& p);
glm::vec3 DigitCentre(const DigitParams& p);   // middle of the glyph box
glm::vec3 DigitAdvance(const DigitParams& p);  // where the following digit begins
// Seven-segment mask, bit 0 = top, then top right, bottom right, bottom, bottom left, top left,
// middle. 0 for anything but 0-9.
int DigitSegments(int digit);

enum class CabinStyle { Hatch, Coupe, Pickup, Super };
// Rear spoiler; StyleDefault is a wing on a Super and nothing on the others.
enum class CarSpoiler { StyleDefault, None, Lip, Ducktail, Wing, TallWing };
enum class CarLights { Block, Round, Slim, Quad };
enum class CarRoof { Plain, Rack, LightBar, Scoop, Rails };

// A low-poly car facing +z with its wheels on y = 0 and its middle at x = z = 0. The body mesh
// holds the hull, cabin, glass, lights and the trim; the wheels are a mesh of their own so a
// prefab can put them in their own group. Painted parts carry `bodyColor`; trim is dark and
// stripes are a darker shade, so a material colour tints all of them.
struct CarParams {
  float length = 0.5f;
  float width = 0.25f;
  float height = 0.17f;  // to the cabin roof
  CabinStyle style = CabinStyle::Coupe;
  float cabinShift = 0.0f;    // cabin moved toward the nose, as a fraction of the length
  float cabinStretch = 1.0f;  // cabin length against the style's
  CarSpoiler spoiler = CarSpoiler::StyleDefault;
  CarLights lights = CarLights::Block;
  CarRoof roof = CarRoof::Plain;
  bool bonnetScoop = false;
  bool stripes = false;       // two darker stripes over bonnet, roof and boot
  bool skirts = false;        // dark sills between the wheels
  bool flares = false;        // painted arches over the wheels, wider than the body
  bool bullBar = false;       // dark frame in front of the nose
  bool bedCover = false;      // a pickup's bed closed by a painted lid
  // Which parts the mesh holds: everything, only the painted panels, or only the rest (glass,
  // lights, trim), so a model can paint its body without tinting its lights.
  enum class Part { All, Paint, Trim } part = Part::All;
  float wheelRadius = 0.055f;
  float wheelWidth = 0.04f;
  int wheelSegments = 12;
  glm::vec4 bodyColor{1.0f};
  glm::vec4 glassColor{0.08f, 0.12f, 0.18f, 1.0f};
  static CarParams FromJson(const nlohmann::json& j);
};
MeshData BuildCarBody(const CarParams& p);
MeshData BuildCarWheels(const CarParams& p);
// Centre of each wheel: front left, front right, rear left, rear right.
glm::vec3 CarWheelCentre(const CarParams& p, int index);

// A rounded heart standing in the xy plane, facing -z, centred on the origin.
struct HeartParams {
  float size = 0.5f;   // height
  float depth = 0.15f;
  int segments = 40;   // outline points
  glm::vec4 color{1.0f};
  static HeartParams FromJson(const nlohmann::json& j);
};
MeshData BuildHeart(const HeartParams& p);

// A cut gem: table on top, crown, girdle at y = 0, pavilion down to a point. Flat shaded.
struct DiamondParams {
  float radius = 0.25f;
  float crownHeight = 0.12f;
  float pavilionHeight = 0.28f;
  float tableRatio = 0.55f;
  int sides = 8;
  glm::vec4 color{1.0f};
  static DiamondParams FromJson(const nlohmann::json& j);
};
MeshData BuildDiamond(const DiamondParams& p);

// A quad with uv 0..1. "xy" stands facing -z; "xz" lies flat facing up (a marker on the road).
struct SpriteQuadParams {
  glm::vec2 size{1.0f, 1.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  std::string plane = "xy";
  glm::vec4 color{1.0f};
  static SpriteQuadParams FromJson(const nlohmann::json& j);
};
MeshData BuildSpriteQuad(const SpriteQuadParams& p);

// Builds by name ("box", "cylinder", "roadSector", "wallStrip", "groundPlane", "digit",
// "carBody", "carWheels", "heart", "diamond", "spriteQuad") from prefab parameters, or "parts":
// the meshes listed in "parts" one after another, so pieces that always move together are one
// draw. False for an unknown name, in "parts" too (out stays empty).
bool BuildMesh(const std::string& builder, const nlohmann::json& params, MeshData& out);

}  // namespace engine
