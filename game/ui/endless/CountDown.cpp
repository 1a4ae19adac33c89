/*
 * Destroys the number 0.1 s after its 0.7 s zoom ends.
 */
#include "ui/endless/CountDown.hpp"

using namespace engine;

void CountDown::CountDownEffectMethod() {
  Tween::ScaleFrom(gameObject(), Tween::Args("scale", Vector3(2.0f), "time", 0.7f));
  Destroy(gameObject(), 0.8f);
}
