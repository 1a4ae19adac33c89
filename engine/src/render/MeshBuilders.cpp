// Builders for the track's geometry: paths, road sectors, walls, ground, boxes, cylinders,
// sprite quads, and the by-name dispatcher prefabs use.
#include "engine/render/MeshBuilders.hpp"

#include <algorithm>
#include <cmath>

#include "render/BuilderUtil.hpp"

namespace engine {

using namespace builder;

// ---------------------------------------------------------------- paths

float ArcPath::Length() const { return Straight() ? length : radius * angle * kDeg; }

// Maps a fraction t of the path and a sideways offset (positive is right) to a point on the
// ground. The path starts at the origin heading +z. With radius 10 and angle 90, the end of a
// right turn is (10, 0, 10), and (10, 0, 8) at lateral 2.
glm::vec3 ArcPath::Point(float t, float lateral) const {
  if (Straight()) return {lateral, 0.0f, length * t};
  const float phi = angle * kDeg * t;
  if (side == TurnSide::Right) {
    // Centre at +x: the inside of the turn is to the right, so moving right shrinks the radius.
    const float r = radius - lateral;
    return {radius - r * std::cos(phi), 0.0f, r * std::sin(phi)};
  }
  // Mirror image of the right turn: the centre is at -x, so moving right grows the radius. With
  // radius 10, angle 90 and lateral 2 the end is (-10, 0, 12).
  const float r = radius + lateral;
  return {-radius + r * std::cos(phi), 0.0f, r * std::sin(phi)};
}

// Heading in degrees, 0 along +z and growing toward +x, kept in [0, 360). A left turn of 90 ends
// at -90, which becomes 270.
float ArcPath::Yaw(float t) const {
  if (Straight()) return 0.0f;
  float yaw = side == TurnSide::Right ? angle * t : -angle * t;
  yaw = std::fmod(yaw, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  // Rounding can leave a full turn just short of 360, or make it exactly 360 after the addition
  // above; both count as heading 0.
  if (yaw >= 360.0f - 1e-4f) yaw = 0.0f;
  return yaw;
}

glm::vec3 ArcPath::Forward(float t) const {
  const float y = Yaw(t) * kDeg;
  return {std::sin(y), 0.0f, std::cos(y)};
}

// Forward turned a quarter to the right, level with the ground. It points the way lateral grows in
// Point, so the builders use it as the normal of right-hand faces and negate it for left-hand
// ones.
glm::vec3 ArcPath::Right(float t) const {
  const float y = Yaw(t) * kDeg;
  return {std::cos(y), 0.0f, -std::sin(y)};
}

// The turn's centre in path space. A straight has none and gives the origin, so check Straight()
// before using the result as a pivot.
glm::vec3 ArcPath::Centre() const {
  if (Straight()) return glm::vec3(0.0f);
  return {side == TurnSide::Right ? radius : -radius, 0.0f, 0.0f};
}

ArcPath ArcPath::FromJson(const nlohmann::json& j) {
  ArcPath p;
  p.radius = Num(j, "radius", p.radius);
  p.angle = Num(j, "angle", p.angle);
  p.length = Num(j, "length", p.length);
  // "side" wins over "turn", and any value other than exactly "right" means left. Missing numbers
  // keep the struct's defaults.
  p.side = Str(j, "side", Str(j, "turn", "left")) == "right" ? TurnSide::Right : TurnSide::Left;
  return p;
}

// A positive request is used as it is. Otherwise a straight needs one segment and an arc gets one
// per 7.5 degrees or part of it: 90 gives 12, 50 gives 7. The small subtraction keeps a quotient a
// hair above 12 from being rounded up to 13.
int RoadSegments(const ArcPath& path, int requested) {
  if (requested > 0) return requested;
  if (path.Straight()) return 1;
  return std::max(1, static_cast<int>(std::ceil(path.angle / 7.5f - 1e-4f)));
}

// ---------------------------------------------------------------- box, cylinder

MeshData BuildBox(const BoxParams& p) {
  MeshData m;
  const glm::vec3 h = p.size * 0.5f, c = p.centre;
  // Turns corner signs into positions around the centre. For size (2, 4, 6) and centre (0, 2, 0),
  // the corner (1, 1, 1) is at (1, 4, 3).
  auto v = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
  AddFlatQuad(m, v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1), v(1, -1, -1), {0, 0, -1}, p.color);
  AddFlatQuad(m, v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1), v(-1, -1, 1), {0, 0, 1}, p.color);
  AddFlatQuad(m, v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1), v(-1, -1, -1), {-1, 0, 0}, p.color);
  AddFlatQuad(m, v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1), {1, 0, 0}, p.color);
  AddFlatQuad(m, v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1), {0, 1, 0}, p.color);
  AddFlatQuad(m, v(-1, -1, 1), v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1), {0, -1, 0}, p.color);
  return m;
}

BoxParams BoxParams::FromJson(const nlohmann::json& j) {
  BoxParams p;
  p.size = Vec<3>(j, "size", p.size);
  p.centre = Vec<3>(j, "centre", p.centre);
  p.color = Colour(j, "color", p.color);
  return p;
}

MeshData BuildCylinder(const CylinderParams& p) {
  MeshData m;
  // Fewer than three sides would enclose no volume, so smaller or negative requests become 3.
  const int n = std::max(3, p.segments);
  const float h = p.height * 0.5f;
  // Built around y, then turned onto the requested axis.
  glm::mat3 toAxis(1.0f);
  // Both matrices are pure rotations, so they keep the winding and the length of normals. Local
  // +y, the top cap's side, becomes +x here and +z in the next line; any other axis letter leaves
  // the cylinder upright.
  if (p.axis == 'x') toAxis = glm::mat3(glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
  if (p.axis == 'z') toAxis = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
  auto P = [&](glm::vec3 v) { return p.centre + toAxis * v; };
  auto N = [&](glm::vec3 v) { return toAxis * v; };
  // Runs to i == n on purpose: the last pair repeats the first position with u = 1, so the texture
  // can wrap without running backwards across the last side. With 12 segments that is 13 pairs, or
  // 26 vertices.
  for (int i = 0; i <= n; ++i) {
    float a = 2.0f * kPi * i / n;
    glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    float u = static_cast<float>(i) / n;
    m.AddVertex(P(dir * p.radius + glm::vec3(0, -h, 0)), N(dir), {u, 0}, p.color);
    m.AddVertex(P(dir * p.radius + glm::vec3(0, h, 0)), N(dir), {u, 1}, p.color);
  }
  for (int i = 0; i < n; ++i) {
    uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // Going round from +x toward +z, the outward-facing order is bottom, top, next top.
    glm::vec3 pa = m.positions[b0], pb = m.positions[t0], pc = m.positions[t1];
    // The sum of the two neighbouring normals points out through the middle of this side. If the
    // triangle's own normal disagrees, the quad is added in the reverse order so that it still
    // faces outward.
    if (glm::dot(glm::cross(pb - pa, pc - pa), m.normals[b0] + m.normals[b1]) >= 0.0f)
      m.AddQuad(b0, t0, t1, b1);
    else
      m.AddQuad(b0, b1, t1, t0);
  }
  if (p.caps) {
    for (int s = -1; s <= 1; s += 2) {
      // s is -1 for the bottom and 1 for the top. Each cap also has its own switch, which counts
      // only while caps is on.
      if (!(s < 0 ? p.bottomCap : p.topCap)) continue;
      glm::vec3 normal = N({0, static_cast<float>(s), 0});
      uint32_t c = m.AddVertex(P({0, s * h, 0}), normal, {0.5f, 0.5f}, p.color);
      // The rim is added again instead of sharing the side's vertices, because a cap needs one
      // flat normal and a round cut-out of the texture.
      uint32_t first = static_cast<uint32_t>(m.positions.size());
      for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        m.AddVertex(P({p.radius * std::cos(a), s * h, p.radius * std::sin(a)}), normal,
                    {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, p.color);
      }
      for (int i = 0; i < n; ++i) {
        // The modulo joins the last rim vertex to the first, so no repeated seam vertex is needed
        // here: with 12 segments, i = 11 joins vertices 11 and 0.
        uint32_t a = first + i, b = first + (i + 1) % n;
        glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        if (glm::dot(glm::cross(pa - pc, pb - pc), normal) >= 0.0f)
          m.AddTriangle(c, a, b);
        else
          m.AddTriangle(c, b, a);
      }
    }
  }
  return m;
}

CylinderParams CylinderParams::FromJson(const nlohmann::json& j) {
  CylinderParams p;
  p.radius = Num(j, "radius", p.radius);
  p.height = Num(j, "height", p.height);
  p.segments = Int(j, "segments", p.segments);
  p.caps = Bool(j, "caps", p.caps);
  p.bottomCap = Bool(j, "bottomCap", p.bottomCap);
  p.topCap = Bool(j, "topCap", p.topCap);
  std::string axis = Str(j, "axis", "y");
  // Only the first letter counts, and the empty check keeps axis[0] from reading a missing
  // character.
  p.axis = axis.empty() ? 'y' : axis[0];
  p.centre = Vec<3>(j, "centre", p.centre);
  p.color = Colour(j, "color", p.color);
  return p;
}

// ---------------------------------------------------------------- road, walls

MeshData BuildRoadSector(const RoadSectorParams& p) {
  MeshData m;
  const int n = RoadSegments(p.path, p.segments);
  const float half = p.width * 0.5f;
  const float total = p.path.Length();
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 down(0, -p.thickness, 0);
  // Top: one strip of quads, left edge to right edge.
  const uint32_t top = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    // v follows the centre line's length, so both edges share it and the texture repeats once
    // every uvLength. A path 20 long with uvLength 10 runs from 0 to 2.
    float v = total * t / p.uvLength;
    m.AddVertex(p.path.Point(t, -half), up, {0.0f, v}, p.color);
    m.AddVertex(p.path.Point(t, half), up, {1.0f, v}, p.color);
  }
  for (int i = 0; i < n; ++i) {
    uint32_t l0 = top + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    m.AddQuad(l0, l1, r1, r0);
  }
  // Thickness adds the two sides and the two ends, hanging down from the top surface, which stays
  // at y = 0. No underside is built. Zero or less leaves just the top strip.
  if (p.thickness > 0.0f) {
    for (int s = -1; s <= 1; s += 2) {
      // Each side starts its own run of vertices because its normals point sideways, while those
      // of the top point up. The indices below count from this base.
      const uint32_t base = static_cast<uint32_t>(m.positions.size());
      for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        glm::vec3 e = p.path.Point(t, s * half);
        glm::vec3 normal = p.path.Right(t) * static_cast<float>(s);
        float v = total * t / p.uvLength;
        m.AddVertex(e, normal, {0.0f, v}, p.color);
        m.AddVertex(e + down, normal, {0.05f, v}, p.color);
      }
      for (int i = 0; i < n; ++i) {
        uint32_t a = base + 2 * i, b = a + 1, c = a + 3, d = a + 2;
        glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        // The same vertex order faces opposite ways on the left and right sides, so the winding is
        // chosen by comparing it with the stored normal.
        if (glm::dot(glm::cross(pb - pa, pc - pa), m.normals[a]) >= 0.0f)
          m.AddQuad(a, b, c, d);
        else
          m.AddQuad(a, d, c, b);
      }
    }
    for (int e = 0; e <= 1; ++e) {
      float t = static_cast<float>(e);
      glm::vec3 l = p.path.Point(t, -half), r = p.path.Point(t, half);
      // The start face looks back along the path and the end face looks ahead.
      glm::vec3 normal = p.path.Forward(t) * (e == 0 ? -1.0f : 1.0f);
      AddFlatQuad(m, l, r, r + down, l + down, normal, p.color);
    }
  }
  return m;
}

RoadSectorParams RoadSectorParams::FromJson(const nlohmann::json& j) {
  RoadSectorParams p;
  // The path's keys are read from the same object, so radius, angle, length and side sit beside
  // width and not in a nested object.
  p.path = ArcPath::FromJson(j);
  p.width = Num(j, "width", p.width);
  p.segments = Int(j, "segments", p.segments);
  // The builder divides by uvLength, so zero and negative values from JSON are raised to 0.001.
  p.uvLength = std::max(1e-3f, Num(j, "uvLength", p.uvLength));
  p.thickness = Num(j, "thickness", p.thickness);
  p.color = Colour(j, "color", p.color);
  return p;
}

MeshData BuildWallStrip(const WallStripParams& p) {
  MeshData m;
  const int n = RoadSegments(p.path, p.segments);
  // The wall is centred on its offset: offset 5 with thickness 0.4 spans lateral 4.8 to 5.2.
  const float lo = p.offset - p.thickness * 0.5f, hi = p.offset + p.thickness * 0.5f;
  const float total = p.path.Length();
  const glm::vec3 up(0, p.height, 0);
  // One swept face at a time: each is a strip of quads between two rails.
  auto sweep = [&](auto railA, auto railB, auto normalAt) {
    // Every sweep adds its own vertices, so neighbouring faces keep separate normals and the
    // wall's edges stay sharp. u is 0 on rail A and 1 on rail B.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= n; ++i) {
      float t = static_cast<float>(i) / n;
      float v = total * t / p.uvLength;
      glm::vec3 nrm = normalAt(t);
      m.AddVertex(railA(t), nrm, {0.0f, v}, p.color);
      m.AddVertex(railB(t), nrm, {1.0f, v}, p.color);
    }
    for (int i = 0; i < n; ++i) {
      uint32_t a = base + 2 * i, b = a + 1, c = a + 3, d = a + 2;
      glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
      if (glm::dot(glm::cross(pb - pa, pc - pa), m.normals[a]) >= 0.0f)
        m.AddQuad(a, b, c, d);
      else
        m.AddQuad(a, d, c, b);
    }
  };
  const ArcPath& path = p.path;
  // Left face, right face, then the top. There is no bottom face, and the loop after them closes
  // the two ends.
  sweep([&](float t) { return path.Point(t, lo); }, [&](float t) { return path.Point(t, lo) + up; },
        [&](float t) { return -path.Right(t); });
  sweep([&](float t) { return path.Point(t, hi); }, [&](float t) { return path.Point(t, hi) + up; },
        [&](float t) { return path.Right(t); });
  sweep([&](float t) { return path.Point(t, lo) + up; },
        [&](float t) { return path.Point(t, hi) + up; }, [&](float) { return glm::vec3(0, 1, 0); });
  for (int e = 0; e <= 1; ++e) {
    float t = static_cast<float>(e);
    glm::vec3 a = path.Point(t, lo), b = path.Point(t, hi);
    AddFlatQuad(m, a, a + up, b + up, b, path.Forward(t) * (e == 0 ? -1.0f : 1.0f), p.color);
  }
  return m;
}

WallStripParams WallStripParams::FromJson(const nlohmann::json& j) {
  WallStripParams p;
  p.path = ArcPath::FromJson(j);
  p.offset = Num(j, "offset", p.offset);
  p.height = Num(j, "height", p.height);
  p.thickness = Num(j, "thickness", p.thickness);
  p.segments = Int(j, "segments", p.segments);
  p.uvLength = std::max(1e-3f, Num(j, "uvLength", p.uvLength));
  p.color = Colour(j, "color", p.color);
  return p;
}

// ---------------------------------------------------------------- ground, sprite

MeshData BuildGroundPlane(const GroundPlaneParams& p) {
  MeshData m;
  // At least one cell each way, which also keeps the divisions by n below valid. n cells need n +
  // 1 vertices per side: 2 subdivisions give 9 vertices and 8 triangles.
  const int n = std::max(1, p.subdivisions);
  for (int iz = 0; iz <= n; ++iz)
    for (int ix = 0; ix <= n; ++ix) {
      float fx = static_cast<float>(ix) / n, fz = static_cast<float>(iz) / n;
      // Centred on the origin in x and z; size.y is the depth along z, not a height. The uvs run
      // from 0 to tiling over the whole plane, so the number of subdivisions does not change how
      // the texture looks.
      m.AddVertex({(fx - 0.5f) * p.size.x, p.y, (fz - 0.5f) * p.size.y}, {0, 1, 0},
                  {fx * p.tiling.x, fz * p.tiling.y}, p.color);
    }
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      // Vertices are stored row by row along x, so the next row is n + 1 further on. With n = 2,
      // the cell at ix = 1, iz = 1 uses a = 4, b = 5, c = 7 and d = 8.
      uint32_t a = iz * (n + 1) + ix, b = a + 1, c = a + n + 1, d = c + 1;
      m.AddQuad(a, c, d, b);  // (x, z) -> (x, z+1) -> (x+1, z+1): faces up
    }
  return m;
}

GroundPlaneParams GroundPlaneParams::FromJson(const nlohmann::json& j) {
  GroundPlaneParams p;
  p.size = Vec<2>(j, "size", p.size);
  p.tiling = Vec<2>(j, "tiling", p.tiling);
  p.subdivisions = Int(j, "subdivisions", p.subdivisions);
  p.y = Num(j, "y", p.y);
  p.color = Colour(j, "color", p.color);
  return p;
}

MeshData BuildSpriteQuad(const SpriteQuadParams& p) {
  MeshData m;
  // The pivot is the fraction of the size that lies on the negative side of the origin. Size (2,
  // 1) with pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
  float x0 = -p.pivot.x * p.size.x, x1 = x0 + p.size.x;
  float y0 = -p.pivot.y * p.size.y, y1 = y0 + p.size.y;
  if (p.plane == "xz") {
    // uv v runs along +z so the picture reads upright to a driver heading +z.
    AddFlatQuad(m, {x0, 0, y0}, {x0, 0, y1}, {x1, 0, y1}, {x1, 0, y0}, {0, 1, 0}, p.color, {0, 0},
                {0, 1}, {1, 1}, {1, 0});
  } else {
    // Any plane name other than "xz" gives an upright quad facing -z, so a viewer looking along +z
    // sees the picture with u running to the right.
    AddFlatQuad(m, {x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {0, 0, -1}, p.color, {0, 0},
                {0, 1}, {1, 1}, {1, 0});
  }
  return m;
}

SpriteQuadParams SpriteQuadParams::FromJson(const nlohmann::json& j) {
  SpriteQuadParams p;
  p.size = Vec<2>(j, "size", p.size);
  p.pivot = Vec<2>(j, "pivot", p.pivot);
  p.plane = Str(j, "plane", p.plane);
  p.color = Colour(j, "color", p.color);
  return p;
}

// ---------------------------------------------------------------- by name

bool BuildMesh(const std::string& builder, const nlohmann::json& params, MeshData& out) {
  // Anything but an object is treated as an empty one, so a builder then runs on its defaults. The
  // conditional makes a temporary, which this reference keeps alive until the function returns.
  const nlohmann::json& j = params.is_object() ? params : nlohmann::json::object();
  if (builder == "box") out = BuildBox(BoxParams::FromJson(j));
  else if (builder == "cylinder") out = BuildCylinder(CylinderParams::FromJson(j));
  else if (builder == "roadSector") out = BuildRoadSector(RoadSectorParams::FromJson(j));
  else if (builder == "wallStrip") out = BuildWallStrip(WallStripParams::FromJson(j));
  else if (builder == "groundPlane") out = BuildGroundPlane(GroundPlaneParams::FromJson(j));
  else if (builder == "digit") out = BuildDigit(DigitParams::FromJson(j));
  else if (builder == "carBody") out = BuildCarBody(CarParams::FromJson(j));
  else if (builder == "carWheels") out = BuildCarWheels(CarParams::FromJson(j));
  else if (builder == "heart") out = BuildHeart(HeartParams::FromJson(j));
  else if (builder == "diamond") out = BuildDiamond(DiamondParams::FromJson(j));
  else if (builder == "spriteQuad") out = BuildSpriteQuad(SpriteQuadParams::FromJson(j));
  else if (builder == "parts") {
    out.Clear();
    const auto it = j.find("parts");
    // A missing or non-array list fails, while an empty array succeeds with an empty mesh.
    if (it == j.end() || !it->is_array()) return false;
    for (const nlohmann::json& part : *it) {
      MeshData piece;
      const auto name = part.is_object() ? part.find("builder") : part.end();
      // Each part is both the builder's name and its parameters. A part may not itself be "parts",
      // which keeps the recursion one level deep. The end test must come first, since the iterator
      // can't be read without a "builder" entry. One bad part fails the whole mesh, and the pieces
      // already joined are dropped.
      if (name == part.end() || !name->is_string() || *name == "parts" || !BuildMesh(*name, part, piece)) {
        out.Clear();
        return false;
      }
      // As built, not renormalised the way Append does: a part draws exactly as it would alone.
      const auto base = static_cast<uint32_t>(out.positions.size());
      out.positions.insert(out.positions.end(), piece.positions.begin(), piece.positions.end());
      out.normals.insert(out.normals.end(), piece.normals.begin(), piece.normals.end());
      out.uvs.insert(out.uvs.end(), piece.uvs.begin(), piece.uvs.end());
      out.colors.insert(out.colors.end(), piece.colors.begin(), piece.colors.end());
      // A piece's indices count from its own first vertex, so they are moved past the vertices
      // already there: after a 4-vertex piece, index 0 of the next becomes 4.
      for (uint32_t i : piece.indices) out.indices.push_back(base + i);
    }
  } else {
    // An unknown name also empties the output, so a caller reusing a mesh is not left with its old
    // shape.
    out.Clear();
    return false;
  }
  return true;
}

}  // namespace engine
