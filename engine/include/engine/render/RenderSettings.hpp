#pragma once
// The look shared by every camera: the sun, the ambient light and the distance fog. A scene sets
// them through a `Light` and a `RenderEnvironment` component; code may set them directly.
#include "engine/core/Component.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

struct RenderSettings {
  static inline LightSettings light;  // used when no Light component is enabled
  static inline FogSettings fog;
  // Back to the engine's defaults (tests, scene reloads that want a clean look).
  static void Reset() {
    light = LightSettings();
    fog = FogSettings();
  }
};

// A directional light: it shines along its object's forward axis. The first enabled one lights
// the scene; with none, RenderSettings::light does.
class Light : public Component {
  SKID_COMPONENT(Light)
 public:
  glm::vec3 color{0.75f};
  float intensity = 1.0f;

  // Prefab fields: "color" [r,g,b], "intensity". Lights are directional.
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

// Scene-wide ambient light and fog, applied to RenderSettings when enabled.
class RenderEnvironment : public Component {
  SKID_COMPONENT(RenderEnvironment)
 public:
  glm::vec3 ambient{0.4f};
  bool fog = false;
  glm::vec3 fogColor{0.0f};
  float fogStart = 10.0f;  // units from the camera
  float fogEnd = 40.0f;

  // Prefab fields: "ambient" [r,g,b], "fog" bool, "fogColor" [r,g,b], "fogStart", "fogEnd".
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override { Apply(); }
  void Apply() const;
};

}  // namespace engine
