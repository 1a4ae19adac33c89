#pragma once
// A perspective camera on its object: it looks along the object's forward axis. Enabled cameras
// draw in order of `depth`, lowest first; a later camera that clears only depth draws over the
// earlier ones (the result view of the car over the game).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class Camera : public Component {
  SKID_COMPONENT(Camera)
 public:
  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClipPlane = 0.1f;
  float farClipPlane = 200.0f;
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  int clearFlags = ClearColor | ClearDepth;
  float depth = 0.0f;
  // Bit per GameObject layer; renderers on other layers are not drawn by this camera.
  uint32_t cullingMask = 0xffffffffu;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport as fractions: x, y, w, h
  // Drawn after the interface instead of before it: what it sees stands over the screens (the
  // player's car over the result).
  bool overUI = false;

  // The main camera: the enabled camera tagged "MainCamera", else nullptr.
  static Camera* main();

  // View for a target of `width` x `height` pixels.
  CameraView BuildView(int width, int height) const;
  // Pixel (x from the left, y from the top) where a world point lands; z is the distance in front.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;

  // Prefab fields: "fieldOfView", "near", "far", "clearColor" [r,g,b,a], "clearFlags"
  // ("color" | "depth" | "none"), "depth", "cullingMask" (int), "rect" [x,y,w,h], "overUI", "enabled".
  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
