/*
 * One ping-pong tween set off in Start does the breathing; Update multiplies by frame time,
 * keeping the spin independent of frame rate.
 */
#include "effects/ComboRotateEffect.hpp"

using namespace engine;

void ComboRotateEffect::Start() {
  Tween::ScaleFrom(gameObject(), Tween::Args("scale", Vector3(1.5f), "time", 1.0f, "easeType", "easeInOutQuad",
                                             "loopType", "pingPong"));
}

void ComboRotateEffect::Update() { transform()->Rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime, 0.0f)); }
