/*
 * Simulates particles on the CPU and turns them into billboards for drawing. LateUpdate feeds the
 * frame time to Simulate, which ages live particles, fires the bursts that are due and then emits
 * at the steady rate, with Spawn creating each particle. emitting_ ends when a non-looping
 * duration runs out, while playing_ lasts until the remaining particles have died, unless Stop
 * ends both. Positions are kept in world space or in the object's own frame, and both Spawn and
 * CollectBillboards must agree on which.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "render/ComponentJson.hpp"

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// A single number sets both ends of the range. On false, `out` is untouched, so the default
// survives; a missing key is silent, a malformed one is reported.
bool ReadRange(PrefabContext& ctx, const nlohmann::json& e, const char* key, ParticleSystem::Range& out) {
  auto it = e.find(key);
  if (it == e.end()) return false;
  if (it->is_number()) {
    out.min = out.max = it->get<float>();
    return true;
  }
  if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    out.min = (*it)[0].get<float>();
    out.max = (*it)[1].get<float>();
    return true;
  }
  ctx.Error(std::string(key) + " needs a number or [min, max]");
  return false;
}

template <class T>
T Sample(const std::vector<T>& keys, float t, T fallback) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys[0];
  // Keys are spread evenly over the lifetime. With 3 keys and t = 0.75, x is 1.5, so the result
  // lies half way between the second and third.
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  // The limit keeps i + 1 in range at t = 1, where the last key is reached with f = 1.
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  const float f = x - static_cast<float>(i);
  return keys[i] * (1.0f - f) + keys[i + 1] * f;
}

// Never returns 0, because Random01 reads a zero state as unseeded and xorshift cannot leave zero.
uint32_t HashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}
}  // namespace

// Copies settings but not live particles, clock or generator state, so the copy begins its own
// run. The material is shared by pointer.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), playOnAwake(o.playOnAwake), looping(o.looping), duration(o.duration),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), startSize(o.startSize),
      startColor(o.startColor), randomRotation(o.randomRotation), rateOverTime(o.rateOverTime),
      bursts(o.bursts), maxParticles(o.maxParticles), gravity(o.gravity), drag(o.drag),
      shape(o.shape), shapeAngle(o.shapeAngle), shapeRadius(o.shapeRadius), worldSpace(o.worldSpace),
      screenSpace(o.screenSpace),
      colorOverLifetime(o.colorOverLifetime), sizeOverLifetime(o.sizeOverLifetime),
      randomSeed(o.randomSeed), material_(o.material_), additive_(o.additive_) {}

ParticleSystem::~ParticleSystem() { RenderSystem::Get().Remove(this); }

void ParticleSystem::OnEnable() {
  RenderSystem::Get().Add(this);
  if (playOnAwake && !playing_) Play(false);
}

// Clears the particles too, so enabling again does not bring back old ones.
void ParticleSystem::OnDisable() {
  RenderSystem::Get().Remove(this);
  Stop(false, true);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime); }

// `this` is put in if the search did not return it, so a call acts on the system it was made on.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren || !gameObject()) return {this};
  auto all = gameObject()->GetComponentsInChildren<ParticleSystem>(false);
  if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
  return all;
}

// Restarts the clock and bursts but keeps particles that are still alive.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->playing_ = p->emitting_ = true;
    p->time_ = 0.0f;
    p->emitCarry_ = 0.0f;
    p->nextBurst_ = 0;
    // Bursts at time 0 come out at once, so a one-shot effect shows in the frame it is played.
    p->Simulate(0.0f);
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->playing_ = p->emitting_ = false;
    if (clear) p->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

float ParticleSystem::Random01() {
  // Seeded on first use. Without a randomSeed, the object's name decides, so objects with the same
  // name produce the same sequence.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : HashName(gameObject() ? name() : std::string("ParticleSystem"));
  // xorshift32: tiny, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result reaches
  // 0 but never 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn(const glm::mat4& world) {
  // At the limit the request is dropped, so bursts and Emit may yield fewer particles than asked
  // for.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  glm::vec3 dir, pos(0.0f);
  if (shape == Shape::Cone) {
    const float phi = Random01() * kTau;
    // The cone opens along +z. The square root offsets the larger area near the rim; without it,
    // directions would crowd round the axis.
    const float theta = glm::radians(shapeAngle) * std::sqrt(Random01());
    dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    const float r = shapeRadius * std::sqrt(Random01()), a = Random01() * kTau;
    pos = {r * std::cos(a), r * std::sin(a), 0.0f};
  } else {
    // An even z gives evenly spread directions over the sphere. The cube root then fills the ball
    // evenly: a draw of 0.125 lands at half the radius.
    const float z = Random01() * 2.0f - 1.0f, a = Random01() * kTau, s = std::sqrt(1.0f - z * z);
    dir = {s * std::cos(a), s * std::sin(a), z};
    pos = dir * (shapeRadius * std::cbrt(Random01()));
  }
  Particle p;
  // A lifetime above zero is needed because CollectBillboards divides by it.
  p.lifetime = std::max(1e-3f, Pick(startLifetime));
  const float speed = Pick(startSpeed);
  p.size = Pick(startSize);
  p.rotation = randomRotation ? Random01() * 360.0f : 0.0f;
  p.color = startColor;
  if (worldSpace) {
    p.position = glm::vec3(world * glm::vec4(pos, 1.0f));
    // w = 0 leaves out the translation, and normalising removes the object's scale, so startSpeed
    // stays in world units. A zero scale gives a still particle instead of a division by zero.
    const glm::vec3 d = glm::vec3(world * glm::vec4(dir, 0.0f));
    p.velocity = glm::length(d) > 0.0f ? glm::normalize(d) * speed : glm::vec3(0.0f);
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  const glm::mat4 world = transform() ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
  for (int i = 0; i < count; ++i) Spawn(world);
}

void ParticleSystem::Simulate(float dt) {
  // Live particles age first, so the ones born this step start at age 0.
  if (dt > 0.0f) {
    // Stops at 0 so a long step cannot reverse the motion: drag 2 with dt 0.6 would otherwise give
    // -0.2.
    const float damp = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
      p.age += dt;
      p.velocity.y -= gravity * dt;
      p.velocity *= damp;
      p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
  }
  if (emitting_) {
    time_ += dt;
    const glm::mat4 world = transform() ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
    // One step may cross several cycles. With duration 1, looping and time_ at 2.5, two whole
    // cycles fire their bursts, then those up to 0.5 of the third. A duration of zero or less must
    // leave the loop, as time_ would never shrink.
    for (;;) {
      const float until = std::min(time_, duration);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= until) {
        for (int i = 0; i < bursts[nextBurst_].count; ++i) Spawn(world);
        ++nextBurst_;
      }
      if (time_ < duration || duration <= 0.0f) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      time_ -= duration;
      nextBurst_ = 0;
    }
    if (emitting_) {
      // The fraction is carried over, so low rates still emit. At rate 10 and dt 0.25, the first
      // step makes 2 and keeps 0.5; the next makes 3.
      emitCarry_ += rateOverTime * dt;
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) Spawn(world);
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::SetTexture(std::shared_ptr<Texture> texture) { material()->SetMainTexture(std::move(texture)); }

// The default material is built once, with the blend set at that moment. It writes no depth, so
// overlapping particles do not cut each other out.
Material* ParticleSystem::material() {
  if (!material_) {
    material_ = std::make_shared<Material>("Particle");
    material_->blend = additive_ ? BlendMode::Additive : BlendMode::Alpha;
    material_->cull = CullMode::Off;
    material_->depthWrite = false;
    material_->SetMainTexture(RenderAssets::LoadTexture("Textures/Particle/SoftDot"));
  }
  return material_.get();
}

void ParticleSystem::CollectBillboards(std::vector<Billboard>& out) const {
  // Screen-space particles stay in their own frame: the canvas places them.
  const glm::mat4 world =
      worldSpace || screenSpace || !transform() ? glm::mat4(1.0f) : transform()->localToWorldMatrix();
  for (const auto& p : particles_) {
    // Simulate removes expired particles, so t stays below 1.
    const float t = p.age / p.lifetime;
    Billboard b;
    // Local particles take the object's present transform and so move with it; world-space ones
    // were placed at spawn and stay behind.
    b.position = worldSpace || screenSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0f));
    const float s = p.size * Sample(sizeOverLifetime, t, 1.0f);
    b.size = {s, s};
    b.rotation = p.rotation;
    b.color = p.color * Sample(colorOverLifetime, t, glm::vec4(1.0f));
    out.push_back(b);
  }
}

void ParticleSystem::Load(const nlohmann::json& e, PrefabContext& ctx) {
  ctx.Read(e, "playOnAwake", playOnAwake);
  ctx.Read(e, "looping", looping);
  ctx.Read(e, "duration", duration);
  ReadRange(ctx, e, "startLifetime", startLifetime);
  ReadRange(ctx, e, "startSpeed", startSpeed);
  ReadRange(ctx, e, "startSize", startSize);
  json::ReadColor(ctx, e, "startColor", startColor);
  ctx.Read(e, "randomRotation", randomRotation);
  ctx.Read(e, "rateOverTime", rateOverTime);
  ctx.Read(e, "maxParticles", maxParticles);
  ctx.Read(e, "gravity", gravity);
  ctx.Read(e, "drag", drag);
  int seed = 0;
  if (ctx.Read(e, "randomSeed", seed)) randomSeed = static_cast<uint32_t>(seed);
  if (auto it = e.find("bursts"); it != e.end()) {
    // The key replaces the whole list, even when its value turns out not to be an array.
    bursts.clear();
    if (!it->is_array()) ctx.Error("bursts needs [{\"time\": s, \"count\": n}, ...]");
    else
      for (const auto& b : *it) {
        Burst burst;
        if (b.is_object()) {
          burst.time = b.value("time", 0.0f);
          burst.count = b.value("count", 10);
          bursts.push_back(burst);
        }
      }
    // Simulate walks the bursts forward with one index, so they must be in time order. Equal times
    // keep their order from the file.
    std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  }
  if (auto it = e.find("shape"); it != e.end() && it->is_object()) {
    const std::string type = it->value("type", std::string("cone"));
    if (type == "sphere") shape = Shape::Sphere;
    else if (type == "cone") shape = Shape::Cone;
    else ctx.Error("shape type must be \"cone\" or \"sphere\"");
    shapeAngle = it->value("angle", shapeAngle);
    shapeRadius = it->value("radius", shapeRadius);
  }
  std::string space;
  if (ctx.Read(e, "simulationSpace", space)) {
    if (space != "world" && space != "local" && space != "screen")
      ctx.Error("simulationSpace must be \"world\", \"local\" or \"screen\"");
    // An unknown name clears both flags, so after the error the system runs in local space.
    worldSpace = space == "world";
    screenSpace = space == "screen";
  }
  if (auto it = e.find("colorOverLifetime"); it != e.end() && it->is_array()) {
    colorOverLifetime.clear();
    // Entries with fewer than three values are skipped, and a missing alpha counts as 1.
    for (const auto& k : *it)
      if (k.is_array() && k.size() >= 3)
        colorOverLifetime.push_back({k[0].get<float>(), k[1].get<float>(), k[2].get<float>(),
                                     k.size() > 3 ? k[3].get<float>() : 1.0f});
  }
  ctx.Read(e, "sizeOverLifetime", sizeOverLifetime);
  std::string blend, tex, mat;
  if (ctx.Read(e, "blend", blend)) additive_ = blend != "alpha";
  // A named material takes precedence: the "texture" key is then not read.
  if (ctx.Read(e, "material", mat)) {
    if (auto m = RenderAssets::LoadMaterial(mat)) material_ = m;
    else ctx.Error("no material \"" + mat + "\" in " + RenderAssets::Root() + "/Materials");
  } else {
    material();  // built now with the blend read above
    if (ctx.Read(e, "texture", tex)) {
      if (auto t = RenderAssets::LoadTexture(tex)) material_->SetMainTexture(t);
      else ctx.Error("no texture \"" + tex + "\"");
    }
  }
  json::ReadEnabled(ctx, e, *this);
}

}  // namespace engine
