#pragma once
// Footprints of pieces on the ground (x, z), from their real colliders: convex polygons (a wall
// face seen from above is a segment) and a separating-axis overlap test.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Core.hpp"
#include "engine/physics/Collider.hpp"

namespace trackgeo {

using Poly = std::vector<glm::vec2>;

inline float CrossZ(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline Poly Hull(std::vector<glm::vec2> p) {
  std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  Poly h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && CrossZ(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && CrossZ(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// True when the two shapes overlap by more than `eps`, or come closer than -eps for a negative
// eps (a clearance).
inline bool Overlap(const Poly& a, const Poly& b, float eps) {
  if (a.empty() || b.empty()) return false;
  auto axes = [](const Poly& p, std::vector<glm::vec2>& out) {
    for (size_t i = 0; i < p.size(); ++i) {
      glm::vec2 e = p[(i + 1) % p.size()] - p[i];
      if (glm::length(e) > 1e-6f) out.push_back(glm::normalize(glm::vec2(-e.y, e.x)));
    }
    // A segment (a wall face seen from above) also separates along its own direction.
    if (p.size() == 2 && glm::length(p[1] - p[0]) > 1e-6f) out.push_back(glm::normalize(p[1] - p[0]));
  };
  std::vector<glm::vec2> ax;
  axes(a, ax);
  axes(b, ax);
  for (glm::vec2 n : ax) {
    float a0 = 1e9f, a1 = -1e9f, b0 = 1e9f, b1 = -1e9f;
    for (auto p : a) a0 = std::min(a0, glm::dot(p, n)), a1 = std::max(a1, glm::dot(p, n));
    for (auto p : b) b0 = std::min(b0, glm::dot(p, n)), b1 = std::max(b1, glm::dot(p, n));
    if (std::min(a1, b1) - std::max(a0, b0) <= eps) return false;
  }
  return true;
}

inline glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

// The eight corners of a box collider in the world.
inline std::vector<glm::vec3> BoxCorners(const engine::BoxCollider* box) {
  std::vector<glm::vec3> out;
  const engine::Transform* t = box->gameObject()->transform();
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c = box->center + 0.5f * box->size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    out.push_back(t->TransformPoint(c));
  }
  return out;
}

inline Poly BoxFootprint(const engine::BoxCollider* box) {
  std::vector<glm::vec2> p;
  for (auto c : BoxCorners(box)) p.push_back(XZ(c));
  return Hull(p);
}

// World point inside a box collider.
inline bool Inside(const engine::BoxCollider* box, const glm::vec3& world) {
  glm::vec3 local = box->gameObject()->transform()->InverseTransformPoint(world) - box->center;
  glm::vec3 h = 0.5f * box->size;
  return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
}

// Footprints of every collider tagged `tag` below `piece`: boxes as rectangles, meshes as one
// shape per triangle.
inline std::vector<Poly> Footprints(engine::GameObject* piece, const char* tag) {
  std::vector<Poly> out;
  for (auto* box : piece->GetComponentsInChildren<engine::BoxCollider>(true))
    if (box->gameObject()->CompareTag(tag)) out.push_back(BoxFootprint(box));
  for (auto* mesh : piece->GetComponentsInChildren<engine::MeshCollider>(true)) {
    if (!mesh->gameObject()->CompareTag(tag)) continue;
    const engine::Transform* t = mesh->gameObject()->transform();
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
      std::vector<glm::vec2> p;
      for (int k = 0; k < 3; ++k) p.push_back(XZ(t->TransformPoint(mesh->vertices[mesh->triangles[i + k]])));
      out.push_back(Hull(p));
    }
  }
  return out;
}

inline bool AnyOverlap(const std::vector<Poly>& a, const std::vector<Poly>& b, float eps) {
  for (const auto& p : a)
    for (const auto& q : b)
      if (Overlap(p, q, eps)) return true;
  return false;
}

}  // namespace trackgeo
