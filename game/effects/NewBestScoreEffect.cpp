/*
 * The zoom takes 0.8 seconds, which leaves 0.2 at rest before the object goes.
 */
#include "effects/NewBestScoreEffect.hpp"

using namespace engine;

void NewBestScoreEffect::Start() {
  Tween::ScaleFrom(gameObject(), Tween::Args("scale", Vector3(2.0f), "time", 0.8f));
  Destroy(gameObject(), 1.0f);
}
