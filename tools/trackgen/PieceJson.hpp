#pragma once
// Small writers for prefab JSON: object entries, transforms and the component entries the
// pieces use, in the schema the engine's prefab loader reads.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace trackgen {

using J = nlohmann::ordered_json;

inline J Vec(const glm::vec3& v) { return J::array({v.x, v.y, v.z}); }
inline J Vec(const glm::vec4& v) { return J::array({v.x, v.y, v.z, v.w}); }

// An object entry; rotation is (pitch, yaw, roll) in degrees.
inline J Node(const std::string& name, const glm::vec3& position = glm::vec3(0.0f), float yaw = 0.0f,
              const std::string& tag = "") {
  J o;
  o["name"] = name;
  if (!tag.empty()) o["tag"] = tag;
  J t;
  t["position"] = Vec(position);
  if (yaw != 0.0f) t["rotation"] = J::array({0.0f, yaw, 0.0f});
  o["transform"] = t;
  return o;
}

inline void SetRotation(J& node, const glm::vec3& euler) { node["transform"]["rotation"] = Vec(euler); }
inline void SetScale(J& node, const glm::vec3& s) { node["transform"]["scale"] = Vec(s); }

inline void AddComponent(J& node, J component) {
  if (!node.contains("components")) node["components"] = J::array();
  node["components"].push_back(std::move(component));
}
inline J& AddChild(J& node, J child) {
  if (!node.contains("children")) node["children"] = J::array();
  node["children"].push_back(std::move(child));
  return node["children"].back();
}

inline J BoxCollider(const glm::vec3& center, const glm::vec3& size, bool isTrigger, bool enabled = true) {
  J c;
  c["type"] = "BoxCollider";
  c["center"] = Vec(center);
  c["size"] = Vec(size);
  c["isTrigger"] = isTrigger;
  c["enabled"] = enabled;
  return c;
}

inline J MeshRenderer(J mesh, const std::string& material) {
  J c;
  c["type"] = "MeshRenderer";
  c["mesh"] = std::move(mesh);
  c["material"] = material;
  c["enabled"] = true;
  return c;
}

}  // namespace trackgen
