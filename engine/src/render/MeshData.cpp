/*
 * Grows a mesh as parallel per-vertex arrays plus a triangle index list. AddVertex returns the
 * index that the triangle calls take, and Append merges another mesh in under a transform. Indices
 * and array lengths go unchecked while the mesh grows; IsValid tests them on request.
 */
#include "engine/render/MeshData.hpp"

#include <algorithm>

namespace engine {

void MeshData::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

// Pushes to all four arrays together, which keeps them the same length, as IsValid demands.
uint32_t MeshData::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                             const glm::vec4& color) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  colors.push_back(color);
  return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// Splits along the a-c diagonal, so the corners must be given in order round the edge.
void MeshData::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    // Attributes the other mesh lacks are filled in: normal up, uv zero, colour white.
    glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
    n = normalMatrix * n;
    float len = glm::length(n);
    normals.push_back(len > 1e-8f ? n / len : glm::vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
  }
  indices.reserve(indices.size() + other.indices.size());
  // With 4 vertices already here, the other mesh's index 2 becomes 6.
  for (uint32_t idx : other.indices) indices.push_back(base + idx);
}

void MeshData::Tint(const glm::vec4& color) {
  for (auto& c : colors) c *= color;
}

void MeshData::Transform(const glm::mat4& transform) {
  MeshData moved;
  moved.Append(*this, transform);
  *this = std::move(moved);
}

Bounds MeshData::ComputeBounds() const {
  Bounds b;
  if (positions.empty()) return b;
  b.min = b.max = positions[0];
  for (const auto& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

bool MeshData::IsValid() const {
  const size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n || colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

}  // namespace engine
