// The effect templates loaded by path below "Prefab/EffectModel/": the heart pick-up burst, the
// combo burst at a curve, and the heart model on its own.
#include <map>
#include <string>

#include "PieceJson.hpp"
#include "Pieces.hpp"

namespace trackgen {
namespace {

// A one-shot spray of soft dots; the game plays or stops it, or it plays when it wakes.
J Burst(bool playOnAwake, int count, glm::vec2 lifetime, glm::vec2 speed, glm::vec2 size,
        const glm::vec4& colour, const glm::vec4& fadeTo, float radius) {
  J ps;
  ps["type"] = "ParticleSystem";
  ps["playOnAwake"] = playOnAwake;
  ps["looping"] = false;
  ps["duration"] = 1.0f;
  ps["startLifetime"] = J::array({lifetime.x, lifetime.y});
  ps["startSpeed"] = J::array({speed.x, speed.y});
  ps["startSize"] = J::array({size.x, size.y});
  ps["rateOverTime"] = 0;
  ps["bursts"] = J::array({J{{"time", 0.0f}, {"count", count}}});
  ps["startColor"] = Vec(colour);
  ps["colorOverLifetime"] = J::array({Vec(colour), Vec(fadeTo)});
  ps["shape"] = J{{"type", "sphere"}, {"radius", radius}};
  ps["gravity"] = -0.6f;  // the sparks drift up as they fade
  ps["blend"] = "additive";
  return ps;
}

// Where a heart was picked up: a pink spray with a few large glows; destroyed by the game after
// three seconds.
J HeartBurst() {
  J root = Node("Effect_AiXin");
  AddComponent(root, Burst(true, 36, {0.5f, 0.9f}, {0.8f, 1.8f}, {0.05f, 0.1f}, {1.0f, 0.35f, 0.55f, 1.0f},
                           {1.0f, 0.7f, 0.85f, 0.0f}, 0.15f));
  J glow = Node("Glow", {0.0f, 0.3f, 0.0f});
  AddComponent(glow, Burst(true, 6, {0.4f, 0.6f}, {0.1f, 0.3f}, {0.3f, 0.45f}, {1.0f, 0.5f, 0.7f, 0.8f},
                           {1.0f, 0.6f, 0.8f, 0.0f}, 0.05f));
  AddChild(root, glow);
  return root;
}

// The combo burst at a curve's combo anchor: the game plays the root's spray and switches on
// child 0, a ring of sparks that plays as it wakes. It stays with the piece.
J ComboBurst() {
  J root = Node("ChangJingEffect", {0.0f, 0.2f, 0.0f});
  AddComponent(root, Burst(false, 48, {0.5f, 1.0f}, {1.5f, 3.0f}, {0.06f, 0.12f}, {0.3f, 1.0f, 0.95f, 1.0f},
                           {0.9f, 1.0f, 1.0f, 0.0f}, 0.3f));
  J ring = Node("Ring");
  ring["active"] = false;
  J ps = Burst(true, 24, {0.3f, 0.45f}, {3.0f, 3.5f}, {0.08f, 0.12f}, {1.0f, 1.0f, 1.0f, 1.0f},
               {0.3f, 1.0f, 0.95f, 0.0f}, 0.05f);
  ps["gravity"] = 0.0f;
  AddComponent(ring, ps);
  AddChild(root, ring);
  return root;
}

}  // namespace

std::map<std::string, J> AllEffects() {
  std::map<std::string, J> out;
  out["EffectModel/Effect_AiXin"] = HeartBurst();
  out["EffectModel/ChangJingEffect"] = ComboBurst();
  out["EffectModel/Heart"] = HeartModel(glm::vec3(0.0f));
  return out;
}

}  // namespace trackgen
