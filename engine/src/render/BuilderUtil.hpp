#pragma once
// Small helpers shared by the mesh builders.
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/MeshData.hpp"

namespace engine::builder {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg = kPi / 180.0f;

// Adds a flat quad with its own four vertices, wound so that it faces `normal` whatever order
// the corners come in (clockwise or not around the face).
inline void AddFlatQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                        const glm::vec3& normal, const glm::vec4& color,
                        glm::vec2 ua = {0, 0}, glm::vec2 ub = {0, 1}, glm::vec2 uc = {1, 1},
                        glm::vec2 ud = {1, 0}) {
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) {
    std::swap(b, d);
    std::swap(ub, ud);
  }
  uint32_t i0 = m.AddVertex(a, normal, ua, color);
  uint32_t i1 = m.AddVertex(b, normal, ub, color);
  uint32_t i2 = m.AddVertex(c, normal, uc, color);
  uint32_t i3 = m.AddVertex(d, normal, ud, color);
  m.AddQuad(i0, i1, i2, i3);
}

inline void AddFlatTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                            const glm::vec4& color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  uint32_t i0 = m.AddVertex(a, n, {0, 0}, color);
  uint32_t i1 = m.AddVertex(b, n, {0.5f, 1}, color);
  uint32_t i2 = m.AddVertex(c, n, {1, 0}, color);
  m.AddTriangle(i0, i1, i2);
}

// Quad with a normal computed from its corners (they must be roughly planar), facing away from
// `inside`.
inline void AddFaceAwayFrom(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                            const glm::vec3& inside, const glm::vec4& color) {
  glm::vec3 n = glm::cross(c - a, d - b);
  float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate face
  n /= len;
  glm::vec3 centre = (a + b + c + d) * 0.25f;
  if (glm::dot(n, centre - inside) < 0.0f) n = -n;
  AddFlatQuad(m, a, b, c, d, n, color);
}

// Convex or star-shaped polygon in the xy plane (counter-clockwise seen from -z... any order),
// extruded from z = -depth/2 (front, facing -z) to +depth/2. `hub` is a point every outline
// point can be seen from, used for the fan.
inline void ExtrudeOutline(MeshData& m, const std::vector<glm::vec2>& outline, glm::vec2 hub,
                           float depth, const glm::vec4& color) {
  const float zf = -depth * 0.5f, zb = depth * 0.5f;
  const size_t n = outline.size();
  auto fan = [&](float z, const glm::vec3& normal) {
    uint32_t c = m.AddVertex({hub, z}, normal, {0.5f, 0.5f}, color);
    std::vector<uint32_t> ring;
    for (auto& p : outline) ring.push_back(m.AddVertex({p, z}, normal, {0.5f, 0.5f}, color));
    for (size_t i = 0; i < n; ++i) {
      uint32_t a = ring[i], b = ring[(i + 1) % n];
      glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
      if (glm::dot(glm::cross(pa - pc, pb - pc), normal) >= 0.0f)
        m.AddTriangle(c, a, b);
      else
        m.AddTriangle(c, b, a);
    }
  };
  fan(zf, {0, 0, -1});
  if (depth <= 0.0f) return;
  fan(zb, {0, 0, 1});
  glm::vec3 inside(hub, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    glm::vec2 edge = b - a;
    if (glm::length(edge) < 1e-9f) continue;
    // Outward normal of the edge: perpendicular, pointing away from the hub.
    glm::vec2 perp = glm::normalize(glm::vec2(edge.y, -edge.x));
    if (glm::dot(perp, (a + b) * 0.5f - hub) < 0.0f) perp = -perp;
    AddFlatQuad(m, {a, zf}, {b, zf}, {b, zb}, {a, zb}, {perp, 0.0f}, color);
  }
  (void)inside;
}

// JSON reading with defaults: missing or mistyped keys keep the default.
inline float Num(const nlohmann::json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}
inline int Int(const nlohmann::json& j, const char* key, int def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? static_cast<int>(it->get<double>()) : def;
}
inline bool Bool(const nlohmann::json& j, const char* key, bool def) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
inline std::string Str(const nlohmann::json& j, const char* key, const std::string& def) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
template <int N>
inline glm::vec<N, float> Vec(const nlohmann::json& j, const char* key, glm::vec<N, float> def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return def;
  glm::vec<N, float> v = def;
  for (int i = 0; i < N && i < static_cast<int>(it->size()); ++i)
    if ((*it)[i].is_number()) v[i] = (*it)[i].get<float>();
  return v;
}
inline glm::vec4 Colour(const nlohmann::json& j, const char* key, glm::vec4 def) {
  return Vec<4>(j, key, def);
}

}  // namespace engine::builder
