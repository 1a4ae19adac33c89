#pragma once
// A ribbon laid flat on the road behind its object as it moves (a skid mark). The ribbon lives in
// world space: once laid it stays where it was drawn. When the object is moved under another
// parent the ribbon is kept and stops growing, so a mark detached from the car stays on the road
// until its object is destroyed.
//
// Prefab fields: "width" units (0.07), "lifetime" s a point lasts (0: kept until the object is
// destroyed), "minVertexDistance" units between points (0.04), "maxSegment" units (a longer jump
// starts a new strip instead of a streak, 1), "yOffset" units added to the object's height (0),
// "color" [r,g,b,a], "texture" (default "Textures/SkidMark"), "material" (an asset),
// "blend" "alpha" | "additive" (alpha), "emitting" bool (true), "stopOnDetach" bool (true),
// "maxPoints" (4000; the oldest go first), "enabled".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class GameObject;

class SkidTrail : public Component {
  SKID_COMPONENT(SkidTrail)
 public:
  struct Point {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // across the ribbon, flat on the ground
    float time = 0.0f;                   // when laid, in the trail's own clock
    bool startsStrip = false;            // not joined to the point before
  };

  SkidTrail() = default;
  SkidTrail(const SkidTrail& other);  // the settings, not the laid ribbon
  ~SkidTrail() override;

  float width = 0.07f;
  float lifetime = 0.0f;
  float minVertexDistance = 0.04f;
  float maxSegment = 1.0f;
  float yOffset = 0.0f;
  glm::vec4 color{0.05f, 0.05f, 0.06f, 0.85f};
  bool emitting = true;
  bool stopOnDetach = true;
  int maxPoints = 4000;

  const std::vector<Point>& points() const { return points_; }
  void Clear();
  // Lays or drops points for the object's current position (LateUpdate does it every frame).
  void Tick(float dt);
  // The ribbon; empty until two joined points exist.
  const Mesh& RibbonMesh();
  Material* material();

  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Lay(const glm::vec3& p, bool startsStrip);
  std::vector<Point> points_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> mesh_;
  bool meshDirty_ = true;
  bool additive_ = false;
  float clock_ = 0.0f;
  bool started_ = false;
  Ref<GameObject> lastParent_;
  bool detached_ = false;
  bool hasLaid_ = false;
  glm::vec3 lastLaid_{0.0f};  // survives the points expiring, so standing still lays nothing
};

}  // namespace engine
