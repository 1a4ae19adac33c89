#pragma once
// Geometry on the CPU: what the mesh builders produce, what tests and the track generator
// inspect, and what a GPU mesh uploads. Winding: cross(b - a, c - a) points along the face's
// outward normal (front faces appear clockwise on screen in our left-handed frame).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Centre() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;  // per vertex, multiplied into the material colour
  std::vector<uint32_t> indices;  // triangles

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  bool Empty() const { return indices.empty(); }
  void Clear();

  // Adds one vertex and returns its index.
  uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                     const glm::vec4& color = glm::vec4(1.0f));
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Quad a-b-c-d in order around the face (two triangles a,b,c and a,c,d).
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

  // Appends another mesh moved by `transform` (normals by its inverse transpose). Lets a piece
  // merge the parts that share a material into one draw.
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
  // Multiplies every vertex colour.
  void Tint(const glm::vec4& color);
  void Transform(const glm::mat4& transform);

  Bounds ComputeBounds() const;
  // True when every array has one entry per vertex and every index is in range.
  bool IsValid() const;
};

}  // namespace engine
