/*
 * Loads lights and scene-wide ambient and fog values from prefab JSON, and keeps the render
 * system's light list in step with enabled lights.
 */
#include "engine/render/RenderSettings.hpp"

#include "engine/core/Prefab.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

// Covers a light destroyed while still listed; removing one already gone does nothing.
Light::~Light() { RenderSystem::Get().Remove(this); }
void Light::OnEnable() { RenderSystem::Get().Add(this); }
void Light::OnDisable() { RenderSystem::Get().Remove(this); }

void Light::Load(const nlohmann::json& e, PrefabContext& ctx) {
  json::ReadRgb(ctx, e, "color", color);
  ctx.Read(e, "intensity", intensity);
  json::ReadEnabled(ctx, e, *this);
}

void RenderEnvironment::Load(const nlohmann::json& e, PrefabContext& ctx) {
  json::ReadRgb(ctx, e, "ambient", ambient);
  ctx.Read(e, "fog", fog);
  json::ReadRgb(ctx, e, "fogColor", fogColor);
  ctx.Read(e, "fogStart", fogStart);
  ctx.Read(e, "fogEnd", fogEnd);
}

// Load fills only this component; nothing drawn changes until this copies the values into the
// shared settings.
void RenderEnvironment::Apply() const {
  RenderSettings::light.ambient = ambient;
  RenderSettings::fog.enabled = fog;
  RenderSettings::fog.color = fogColor;
  RenderSettings::fog.start = fogStart;
  RenderSettings::fog.end = fogEnd;
}

}  // namespace engine
