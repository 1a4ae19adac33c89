#pragma once
// Camera-facing particles simulated in the engine's frame time (scaled), so a headless run with a
// fixed frame time gives the same particles every time. Play and Stop reach the systems on child
// objects too, so an effect made of several systems starts and ends as one.
//
// Prefab fields (all optional):
//   "playOnAwake" bool (true), "looping" bool (true), "duration" s (5),
//   "startLifetime" s or [min, max] (1), "startSpeed" units/s or [min, max] (1),
//   "startSize" units or [min, max] (0.1), "startColor" [r,g,b,a], "randomRotation" bool,
//   "rateOverTime" particles/s (10), "bursts" [{"time": s, "count": n}], "maxParticles" (500),
//   "gravity" units/s² pulling down (0), "drag" 1/s (0),
//   "shape" {"type": "cone" | "sphere", "angle": degrees (25), "radius": units (0)}: a cone
//   emits along the object's forward axis, a sphere in every direction from inside the radius,
//   "simulationSpace" "world" | "local" | "screen" (world: particles stay where they were
//   emitted; screen: on a UI object, simulated in its own frame in canvas units, x right and
//   y up, and drawn by its canvas at the object's place on screen instead of in the 3D scene),
//   "colorOverLifetime" [[r,g,b,a], ...] keys spread evenly over a particle's life,
//   "sizeOverLifetime" [s, ...] size factors spread the same way,
//   "texture" (default "Textures/Particle/SoftDot"), "material" (an asset, replaces texture and
//   blend), "blend" "additive" | "alpha" (additive), "randomSeed" int, "enabled".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class ParticleSystem : public Component {
  SKID_COMPONENT(ParticleSystem)
 public:
  struct Range {
    float min = 1.0f, max = 1.0f;
  };
  struct Burst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
  };
  struct Particle {
    glm::vec3 position{0.0f};  // world or local, by simulationSpace
    glm::vec3 velocity{0.0f};
    float age = 0.0f, lifetime = 1.0f;
    float size = 0.1f, rotation = 0.0f;
    glm::vec4 color{1.0f};
  };
  enum class Shape { Cone, Sphere };

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);  // the settings, not the live particles
  ~ParticleSystem() override;

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;
  Range startLifetime{1.0f, 1.0f};
  Range startSpeed{1.0f, 1.0f};
  Range startSize{0.1f, 0.1f};
  glm::vec4 startColor{1.0f};
  bool randomRotation = false;
  float rateOverTime = 10.0f;
  std::vector<Burst> bursts;
  int maxParticles = 500;
  float gravity = 0.0f;
  float drag = 0.0f;
  Shape shape = Shape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  bool worldSpace = true;
  bool screenSpace = false;  // drawn by the UI at its object's place, in canvas units
  std::vector<glm::vec4> colorOverLifetime;
  std::vector<float> sizeOverLifetime;
  uint32_t randomSeed = 0;  // 0: from the object's name

  // Starts from the beginning of the duration (live particles stay), with the child systems.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // True from Play until Stop, or until a non-looping system's duration is over and its last
  // particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Playing, or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Moves the system on by `dt` seconds (LateUpdate does it with the frame's deltaTime).
  void Simulate(float dt);

  void SetTexture(std::shared_ptr<Texture> texture);
  Material* material();
  // Camera-facing quads of the live particles, in world space.
  void CollectBillboards(std::vector<Billboard>& out) const;

  void Load(const nlohmann::json& entry, PrefabContext& context) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float Random01();
  float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }
  void Spawn(const glm::mat4& world);
  std::vector<ParticleSystem*> Family(bool withChildren);

  std::vector<Particle> particles_;
  std::shared_ptr<Material> material_;
  bool additive_ = true;
  bool playing_ = false, emitting_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace engine
