#pragma once
// Small readers shared by the render components' Load.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/Material.hpp"

namespace engine::json {

inline bool ReadColor(PrefabContext& ctx, const nlohmann::json& e, const char* key, glm::vec4& out) {
  Color c(out.r, out.g, out.b, out.a);
  if (!ctx.Read(e, key, c)) return false;
  out = c.ToVec4();
  return true;
}

inline bool ReadRgb(PrefabContext& ctx, const nlohmann::json& e, const char* key, glm::vec3& out) {
  glm::vec4 c(out, 1.0f);
  if (!ReadColor(ctx, e, key, c)) return false;
  out = glm::vec3(c);
  return true;
}

inline void ReadEnabled(PrefabContext& ctx, const nlohmann::json& e, Component& c) {
  bool on = c.enabled();
  if (ctx.Read(e, "enabled", on)) c.SetEnabled(on);
}

// A material asset by name, logged when missing.
std::shared_ptr<Material> LoadMaterialLogged(const std::string& name, const std::string& who);
// A texture by resource path, logged when missing.
std::shared_ptr<Texture> LoadTextureLogged(const std::string& path, const std::string& who);

}  // namespace engine::json
