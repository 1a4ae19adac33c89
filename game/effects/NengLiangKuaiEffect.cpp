/*
 * Finds two parts by child position in Awake and starts a repeating scale tween on each in Start,
 * so Awake has to come first.
 */
#include "effects/NengLiangKuaiEffect.hpp"

namespace {
// Gives null when the index is past the last child; Pulse skips a null, so a pick-up short of
// parts warns in Awake and still starts.
engine::GameObject* Child(engine::Transform* t, int i) {
  return t->childCount() > i ? t->GetChild(i)->gameObject() : nullptr;
}
void Pulse(engine::GameObject* part, float size) {
  if (!part) return;
  engine::Tween::ScaleTo(part, engine::Tween::Args("scale", engine::Vector3(size), "time", 1.0f, "easeType",
                                                   "easeInOutQuad", "loopType", "pingPong"));
}
}  // namespace

void NengLiangKuaiEffect::Awake() {
  scaleObj = Child(transform(), 2);
  scaleObj1 = Child(transform(), 1);
  if (!scaleObj || !scaleObj1)
    engine::Debug::LogWarning("NengLiangKuaiEffect on \"" + gameObject()->name + "\" needs its two parts as children 1 and 2");
}

void NengLiangKuaiEffect::Start() {
  // The parts are modelled at a hundredth, so 80 and 120 sit either side of their own 100.
  Pulse(scaleObj.Get(), 80.0f);
  Pulse(scaleObj1.Get(), 120.0f);
}
